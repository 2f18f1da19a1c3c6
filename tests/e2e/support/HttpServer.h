// A small HTTP server on the loopback address for the update check: fixed
// answers per path, counted requests, and answers that stall until released
// or that end before the length they announce.
#pragma once

#include <winsock2.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

class HttpServer {
public:
    struct Answer {
        int status = 200;
        std::string body;
        // Holds the answer back until ReleaseStalled or the server stops.
        bool stall = false;
        // Announces this many more bytes than it sends, then closes.
        size_t missingBytes = 0;
    };

    HttpServer() = default;
    ~HttpServer() { Stop(); }
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Listens on 127.0.0.1 at this port, or at one the system chooses.
    bool Start(unsigned short port = 0);
    unsigned short Port() const { return m_port; }
    void Stop();
    // "http://127.0.0.1:<port>".
    std::wstring Base() const;

    // Paths without an answer get 404.
    void SetAnswer(const std::string& path, Answer answer);
    // Requests received for the path so far (stalled ones included).
    int Requests(const std::string& path) const;
    void ReleaseStalled();

private:
    void AcceptLoop();
    void Serve(SOCKET client);

    SOCKET m_listen = INVALID_SOCKET;
    unsigned short m_port = 0;
    std::thread m_acceptThread;
    std::vector<std::thread> m_clients;
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_releaseStalled = false;
    bool m_stopping = false;
    std::map<std::string, Answer> m_answers;
    std::map<std::string, int> m_requests;
};

}  // namespace e2e
