// Runs a fuzz target without libFuzzer: over every file named on the command
// line, or over a fixed set of pseudo-random inputs when none is named. The
// native build registers each target this way, so the targets keep building
// and their seeds run under the sanitizers in every test run; tools/fuzz.sh
// builds them with libFuzzer for real fuzzing.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    if (argc > 1) {
        for (int i = 1; i < argc; ++i) {
            std::ifstream in(argv[i], std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        }
        return 0;
    }
    std::mt19937 rng(12345);
    const char alphabet[] = "<>/=\"' \t\r\n\\%&;#x0123456789abcdefABCDEF.,-_{}[]()resourcstringmenudialogid";
    int runs = 0;
    for (size_t len = 0; len < 512; len += 3) {
        for (int k = 0; k < 20; ++k, ++runs) {
            std::vector<uint8_t> bytes(len);
            for (auto& b : bytes)
                b = (rng() % 4 == 0) ? static_cast<uint8_t>(rng()) : static_cast<uint8_t>(alphabet[rng() % (sizeof(alphabet) - 1)]);
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        }
    }
    std::printf("%d inputs\n", runs);
    return 0;
}
