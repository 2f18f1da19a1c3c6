// The settings dialog's about text, in the console's notation.
#pragma once

#include <string>
#include <string_view>

namespace qv {

// The build date as the compiler gives it ("Mmm dd yyyy", the day padded
// with a blank) in the form shown: "Mmm d yyyy".
std::wstring BuildDateText(std::string_view compilerDate);

// The whole about text: product and vendor lines, credits, disclaimer, the
// build date and time, the mock disk format and the closing lines that name
// `webHost`.
std::wstring AboutText(std::string_view compilerDate, std::string_view compilerTime, std::wstring_view webHost);

}  // namespace qv
