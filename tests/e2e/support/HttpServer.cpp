/*
 * Serves fixed answers over loopback HTTP. Start binds a listening socket and runs AcceptLoop on
 * its own thread, which starts one thread per connection running Serve. Serve reads the request
 * head and takes the path. Under m_mutex it counts the path and copies the Answer set by
 * SetAnswer, then writes a head and body and closes. Stalled answers wait on m_released until
 * ReleaseStalled or Stop sets its flag. Stop closes the listening socket, which ends accept, then
 * joins the accept thread and every client thread.
 */
#include "tests/e2e/support/HttpServer.h"

#include <ws2tcpip.h>

namespace e2e {

namespace {

// Gives only the reason phrase of the status line; any status other than 200 or 404 gets "Error"
// but keeps its own number.
const char* Reason(int status) {
    switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    default: return "Error";
    }
}

// send may take fewer bytes than asked, so this loops on from the offset reached; on an error or a
// closed socket it stops quietly, and the client gets a short body.
void SendAll(SOCKET s, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        const int n = ::send(s, data.data() + sent, static_cast<int>(data.size() - sent), 0);
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
    }
}

}  // namespace

bool HttpServer::Start(unsigned short port) {
    WSADATA wsa;
    if (::WSAStartup(MAKEWORD(2, 2), &wsa) != 0) return false;
    m_listen = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (m_listen == INVALID_SOCKET) return false;
    m_stopping = false;
    m_releaseStalled = false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    int len = sizeof addr;
    if (::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(m_listen, SOMAXCONN) != 0 ||
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::closesocket(m_listen);
        m_listen = INVALID_SOCKET;
        return false;
    }
    // With port 0 the system picks a free port, and getsockname reads back the one actually bound,
    // which Port and Base then report.
    m_port = ntohs(addr.sin_port);
    // The accept thread starts only after m_port is set, so Port and Base are valid as soon as
    // Start returns true.
    m_acceptThread = std::thread([this] { AcceptLoop(); });
    return true;
}

void HttpServer::Stop() {
    if (m_listen == INVALID_SOCKET) return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the lock so that a Serve thread in m_released.wait cannot miss it between
        // testing its predicate and sleeping.
        m_stopping = true;
    }
    m_released.notify_all();
    ::closesocket(m_listen);
    m_listen = INVALID_SOCKET;
    // The accept thread is joined before m_clients is walked, so no client thread is added while
    // they are being joined.
    if (m_acceptThread.joinable()) m_acceptThread.join();
    for (std::thread& t : m_clients) t.join();
    m_clients.clear();
    ::WSACleanup();
}

std::wstring HttpServer::Base() const { return L"http://127.0.0.1:" + std::to_wstring(m_port); }

void HttpServer::SetAnswer(const std::string& path, Answer answer) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answers[path] = std::move(answer);
}

int HttpServer::Requests(const std::string& path) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_requests.find(path);
    return it == m_requests.end() ? 0 : it->second;
}

void HttpServer::ReleaseStalled() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_releaseStalled = true;
    }
    m_released.notify_all();
}

void HttpServer::AcceptLoop() {
    for (;;) {
        const SOCKET client = ::accept(m_listen, nullptr, nullptr);
        if (client == INVALID_SOCKET) return;  // closed by Stop
        std::lock_guard<std::mutex> lock(m_mutex);
        // Threads are kept in m_clients rather than detached so that Stop can join them.
        m_clients.emplace_back([this, client] { Serve(client); });
    }
}

void HttpServer::Serve(SOCKET client) {
    // A stalled answer must not keep Stop waiting for a client that never
    // reads: the receive ends on its own after a while.
    DWORD timeoutMs = 10000;
    ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeoutMs), sizeof timeoutMs);

    std::string request;
    char buffer[2048];
    // Reads until the blank line that ends the head, or until 16384 bytes, a closed connection or
    // the receive timeout; any body after the head is ignored.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
        const int n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<size_t>(n));
    }
    // "GET /path HTTP/1.1"
    const size_t start = request.find(' ');
    // Example: "GET /check?x=1 HTTP/1.1" gives start 3 and end 14, so the path is "/check?x=1",
    // and the next line cuts it to "/check". A request without two spaces gives an empty path,
    // which is counted and looked up like any other.
    const size_t end = start == std::string::npos ? start : request.find(' ', start + 1);
    std::string path = end == std::string::npos ? std::string() : request.substr(start + 1, end - start - 1);
    path = path.substr(0, path.find('?'));

    Answer answer;
    answer.status = 404;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Counted before any stall, so Requests already sees a request that is still held back.
        ++m_requests[path];
        auto it = m_answers.find(path);
        if (it != m_answers.end()) answer = it->second;
        // The wait releases m_mutex, so SetAnswer, Requests and other Serve threads carry on
        // meanwhile. m_releaseStalled stays set until the next Start, so later stalled requests
        // pass straight through.
        if (answer.stall) m_released.wait(lock, [this] { return m_releaseStalled || m_stopping; });
        // Once stopping, the connection is dropped without an answer, whether or not this request
        // stalled.
        if (m_stopping) {
            ::closesocket(client);
            return;
        }
    }
    std::string head = "HTTP/1.1 " + std::to_string(answer.status) + " " + Reason(answer.status) + "\r\n";
    head += "Content-Type: application/octet-stream\r\n";
    // The length includes missingBytes that are never sent. Body "abc" with missingBytes 2
    // announces 5 bytes and sends 3, so the client sees the connection end early.
    head += "Content-Length: " + std::to_string(answer.body.size() + answer.missingBytes) + "\r\n";
    head += "Cache-Control: no-store\r\nConnection: close\r\n\r\n";
    SendAll(client, head + answer.body);
    ::shutdown(client, SD_SEND);
    ::closesocket(client);
}

}  // namespace e2e
