// Socket life, the accept loop and the answers to page and command requests.
#include "plugins/tav/web_server.h"

#include <arpa/inet.h>
#include <poll.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <system_error>

#include "plugins/tav/http_request.h"
#include "platform/path_lookup.h"
#include "shared/assets/asset_reader.h"
#include "shared/debug/debug.h"

namespace Tav {

namespace {

constexpr const char* kModule = "WebServer";
constexpr int kListenBacklog = 500;
// Bounds on reading what is left of a request after its reply.
constexpr int kLingerMs = 500;
constexpr size_t kLingerBytesMax = 64 * 1024;

bool SendAll(int connection, const void* bytes, size_t size) {
    const char* at = static_cast<const char*>(bytes);
    do {
        ssize_t sent = send(connection, at, size, MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        at += sent;
        size -= static_cast<size_t>(sent);
    } while (size > 0);
    return true;
}

bool IsRegularFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

WebServer::WebServer(int port, InteractionData* handler) : port(port), handler(handler) {}

WebServer::~WebServer() {
    Stop();
}

bool WebServer::Start() {
    running = true;
    listenSocket = socket(AF_INET, SOCK_STREAM, 0);
    if (listenSocket < 0) {
        int error = errno;
        Log(kLogError, kModule, "Socket function failed");
        LogSystemError(error);
        running = false;
        return false;
    }
    int reuse = 1;
    setsockopt(listenSocket, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (bind(listenSocket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        int error = errno;
        Log(kLogError, kModule, "Bind failed");
        LogSystemError(error);
        close(listenSocket);
        listenSocket = -1;
        running = false;
        return false;
    }
    if (listen(listenSocket, kListenBacklog) != 0) {
        int error = errno;
        Log(kLogError, kModule, "Listen failed");
        LogSystemError(error);
        close(listenSocket);
        listenSocket = -1;
        running = false;
        return false;
    }
    socklen_t length = sizeof(address);
    boundPort = getsockname(listenSocket, reinterpret_cast<sockaddr*>(&address), &length) == 0
                    ? ntohs(address.sin_port)
                    : port;
    try {
        thread = std::thread(&WebServer::Run, this);
    } catch (const std::system_error&) {
        Log(kLogError, kModule, "Failed to start web server thread.");
        close(listenSocket);
        listenSocket = -1;
        running = false;
        return false;
    }
    return true;
}

void WebServer::Stop() {
    if (listenSocket < 0 && !thread.joinable()) return;
    Log(kLogInfo, kModule, "WebServer stopped.");
    running = false;
    // Closing alone does not wake a blocked accept on Linux; shutting the socket down does.
    if (listenSocket >= 0) shutdown(listenSocket, SHUT_RDWR);
    if (thread.joinable()) thread.join();
    if (listenSocket >= 0) close(listenSocket);
    listenSocket = -1;
    Log(kLogInfo, kModule, "WebServer terminated.");
}

void WebServer::Run() {
    char host[101] = "";
    if (gethostname(host, sizeof(host) - 1) == 0 && host[0] != '\0') {
        Log(kLogInfo, kModule, "TAV Server is running (%s:%d).", host, boundPort);
    } else {
        int error = errno;
        Log(kLogInfo, kModule, "TAV Server is running (port %d).", boundPort);
        LogSystemError(error);
    }
    while (running) {
        sockaddr_in client{};
        socklen_t length = sizeof(client);
        int connection = accept(listenSocket, reinterpret_cast<sockaddr*>(&client), &length);
        if (connection < 0) {
            int error = errno;
            if (!running) return;
            if (error == EINTR) continue;
            Log(kLogError, kModule, "Accept failed");
            LogSystemError(error);
            // A socket that keeps failing (shut down under us) must not spin the thread.
            if (error == EINVAL || error == EBADF || error == ENOTSOCK) return;
            // Out of descriptors or memory: give the system a moment rather than spin and log.
            if (error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            continue;
        }
        if (!running) {
            close(connection);
            return;
        }
        timeval timeout{kConnectionTimeoutMs / 1000, (kConnectionTimeoutMs % 1000) * 1000};
        setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
        setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
        char text[INET_ADDRSTRLEN] = "";
        inet_ntop(AF_INET, &client.sin_addr, text, sizeof(text));
        Log(kLogInfo, kModule, "Client connected: %s:%d", text, ntohs(client.sin_port));
        ServeConnection(connection);
    }
}

void WebServer::ServeConnection(int connection) {
    char buffer[kRequestBytesMax];
    ssize_t received;
    do {
        received = recv(connection, buffer, sizeof(buffer), 0);
    } while (received < 0 && errno == EINTR);
    if (received > 0) {
        HandleRequest(connection, buffer, static_cast<size_t>(received));
        FinishReply(connection);
    } else if (received < 0) {
        Log(kLogWarning, kModule, "Recv failed");
    }
    if (shutdown(connection, SHUT_RDWR) != 0 && errno != ENOTCONN) {
        int error = errno;
        Log(kLogError, kModule, "Shutdown failed");
        LogSystemError(error);
    }
    close(connection);
    Log(kLogInfo, kModule, "Client socked closed");
}

void WebServer::FinishReply(int connection) {
    // Closing with unread request bytes makes the peer see a reset, which can throw away the reply
    // it has not read yet; end the reply first, then read what is left for a bounded time.
    shutdown(connection, SHUT_WR);
    char scratch[kRequestBytesMax];
    size_t drained = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLingerMs);
    while (drained < kLingerBytesMax) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd wait{connection, POLLIN, 0};
        if (poll(&wait, 1, static_cast<int>(left.count())) <= 0) break;
        ssize_t got = recv(connection, scratch, sizeof(scratch), MSG_DONTWAIT);
        if (got <= 0) break;
        drained += static_cast<size_t>(got);
    }
}

void WebServer::HandleRequest(int connection, const char* data, size_t size) {
    RequestLine line = ParseRequestLine(data, size);
    if (line.words < 3) Log(kLogWarning, kModule, "Bad request");
    if (line.method != "GET") {
        SendHeader(connection, "501 Not Implemented", "text/html");
        return;
    }
    std::string path = line.path == "/" ? std::string("/index.html") : line.path;
    if (path.compare(0, 2, "/?") == 0) {
        AnswerCommand(connection, path);
    } else {
        AnswerFile(connection, path);
    }
}

void WebServer::AnswerCommand(int connection, const std::string& path) {
    Log(kLogInfo, kModule, "Request decoding - %s", path.c_str());
    std::string query = path.substr(2);
    std::string body;
    if (handler->DecodeRequest(query)) {
        body = handler->BuildResponse();
    } else {
        Log(kLogWarning, kModule, "Unable to get data from request - %s", query.c_str());
    }
    if (!SendHeader(connection, "200 OK", "text/xml")) return;
    if (!SendAll(connection, body.data(), body.size())) {
        int error = errno;
        Log(kLogError, kModule, "Send request response body failed");
        LogSystemError(error);
    }
}

void WebServer::AnswerFile(int connection, std::string path) {
    if (!IsSafeWebPath(path)) {
        Log(kLogWarning, kModule, "Unable to open file: %s", path.c_str());
        SendHeader(connection, "404 Not Found", "text/html");
        return;
    }
    handler->ResolvePath(path);
    std::string stored = path + "x";
    Assets::WebPageAsset page;
    Assets::AssetStatus status = Assets::AssetStatus::kCannotOpen;
    if (IsRegularFile(stored) || IsRegularFile(Platform::FindPathIgnoringCase(stored)))
        status = Assets::LoadWebPageAsset(stored, &page);
    if (status == Assets::AssetStatus::kCannotOpen) {
        Log(kLogWarning, kModule, "Unable to open file: %s", stored.c_str());
        SendHeader(connection, "404 Not Found", "text/html");
        return;
    }
    if (status != Assets::AssetStatus::kOk) {
        Log(kLogError, kModule, "Unable to load file: %s", stored.c_str());
        SendHeader(connection, "404 Not Found", "text/html");
        return;
    }
    std::string extension;
    const char* type = ContentTypeFor(path, &extension);
    if (type == nullptr) {
        Log(kLogError, kModule, "Unkown MIME type for extension - %s", extension.c_str());
        SendHeader(connection, "500 Internal Server Error", "text/html");
        return;
    }
    if (!SendHeader(connection, "200 OK", type)) {
        SendHeader(connection, "500 Internal Server Error", "text/html");
        return;
    }
    size_t at = 0;
    do {
        size_t piece = page.body.size() - at < kBodyChunkBytes ? page.body.size() - at : kBodyChunkBytes;
        if (!SendAll(connection, page.body.data() + at, piece)) {
            int error = errno;
            Log(kLogError, kModule, "Send body failed");
            SendHeader(connection, "500 Internal Server Error", "text/html");
            LogSystemError(error);
            return;
        }
        at += piece;
    } while (at < page.body.size());
}

bool WebServer::SendHeader(int connection, const char* status, const char* contentType) {
    std::string header = BuildReplyHeader(status, contentType, std::time(nullptr));
    if (SendAll(connection, header.data(), header.size())) return true;
    int error = errno;
    Log(kLogError, kModule, "send header failed with error");
    LogSystemError(error);
    return false;
}

}  // namespace Tav
