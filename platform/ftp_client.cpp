#include "platform/ftp_client.h"

#include <QBuffer>
#include <QUrl>

#include <curl/curl.h>

#include <mutex>

namespace cadernal {

namespace {

// Names in a listing are at most this long in all; a longer answer is no update folder.
constexpr qint64 MaxListingBytes = 1 << 20;

void InitialiseLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What a request asks of the server.
enum class Request {
    Login,    // nothing but the connection and the login
    Names,    // a folder's names
    Date,     // a file's modification time
    Transfer, // a file's bytes
};

// Where a request's bytes go: a device up to a bound, or nowhere.
struct Sink {
    QIODevice* target = nullptr; // null: the bytes are dropped
    qint64 maxBytes = 0;
    qint64 written = 0;
    bool overflowed = false; // more bytes came than the bound allows
};

size_t WriteToSink(char* data, size_t size, size_t count, void* context) {
    auto* sink = static_cast<Sink*>(context);
    const auto bytes = static_cast<qint64>(size * count);
    if (sink->target == nullptr)
        return size * count;
    if (sink->written + bytes > sink->maxBytes) {
        sink->overflowed = true;
        return 0; // a short write makes the library stop with an error
    }
    if (sink->target->write(data, bytes) != bytes)
        return 0;
    sink->written += bytes;
    return size * count;
}

int RunWaitHook(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* hook = static_cast<std::function<void()>*>(context);
    if (*hook)
        (*hook)();
    return 0;
}

// A path as an FTP URL's path: a leading "/" is written %2F so that the server takes it
// from its root rather than from the login folder.
QByteArray UrlPath(const QString& path) {
    if (path.startsWith(u'/'))
        return "%2F" + QUrl::toPercentEncoding(path.mid(1), "/");
    return QUrl::toPercentEncoding(path, "/");
}

} // namespace

struct FtpClient::Session {
    FtpAccount account;
    FtpTimeouts timeouts;
    std::function<void()> waitHook;
    CURL* curl = nullptr;
    char error[CURL_ERROR_SIZE] = {};

    QByteArray url(const QString& path) const {
        // An IPv6 address goes between brackets; a name goes in its ASCII form.
        const QByteArray host =
            account.host.contains(u':') ? '[' + account.host.toLatin1() + ']' : QUrl::toAce(account.host);
        return "ftp://" + host + ':' + QByteArray::number(account.port) + '/' + UrlPath(path);
    }

    void configure() {
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
        curl_easy_setopt(curl, CURLOPT_USERNAME, account.user.toUtf8().constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, account.password.toUtf8().constData());
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeouts.connect.count()));
        curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(timeouts.response.count()));
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(timeouts.stalled.count()));
        curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteToSink);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &RunWaitHook);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &waitHook);
    }

    // One request on the open connection.
    FtpResult perform(const QString& path, Request request, Sink& sink) {
        if (curl == nullptr)
            return {FtpResult::Kind::Failed, QStringLiteral("disconnected")};
        error[0] = '\0';
        curl_easy_setopt(curl, CURLOPT_URL, url(path).constData());
        curl_easy_setopt(curl, CURLOPT_NOBODY,
                         request == Request::Transfer || request == Request::Names ? 0L : 1L);
        curl_easy_setopt(curl, CURLOPT_DIRLISTONLY, request == Request::Names ? 1L : 0L);
        curl_easy_setopt(curl, CURLOPT_FILETIME, request == Request::Date ? 1L : 0L);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
        const CURLcode code = curl_easy_perform(curl);
        if (code == CURLE_OK)
            return {};
        QString reason =
            error[0] != '\0' ? QString::fromUtf8(error) : QString::fromUtf8(curl_easy_strerror(code));
        if (sink.overflowed)
            reason = QStringLiteral("more than %1 bytes").arg(sink.maxBytes);
        const bool missing = code == CURLE_REMOTE_FILE_NOT_FOUND || code == CURLE_REMOTE_ACCESS_DENIED ||
                             code == CURLE_FTP_COULDNT_RETR_FILE;
        return {missing ? FtpResult::Kind::NotFound : FtpResult::Kind::Failed, reason};
    }
};

FtpClient::FtpClient(FtpAccount account, FtpTimeouts timeouts) : session_(std::make_unique<Session>()) {
    InitialiseLibrary();
    session_->account = std::move(account);
    session_->timeouts = timeouts;
    session_->curl = curl_easy_init();
    if (session_->curl != nullptr)
        session_->configure();
}

FtpClient::~FtpClient() {
    disconnect();
}

void FtpClient::setWaitHook(std::function<void()> hook) {
    session_->waitHook = std::move(hook);
}

FtpResult FtpClient::connectToServer() {
    Sink none;
    return session_->perform(QString(), Request::Login, none);
}

FtpResult FtpClient::list(const QString& folder, QStringList& names) {
    QByteArray listing;
    QBuffer buffer(&listing);
    buffer.open(QIODevice::WriteOnly);
    Sink sink{&buffer, MaxListingBytes};
    const QString path = folder.endsWith(u'/') ? folder : folder + u'/';
    FtpResult result = session_->perform(path, Request::Names, sink);
    names.clear();
    if (!result)
        return result;
    for (const QByteArray& line : listing.split('\n')) {
        // Some servers answer with paths; the name is what follows the last slash.
        const QString entry = QString::fromUtf8(line).trimmed();
        if (!entry.isEmpty())
            names.append(entry.section(u'/', -1));
    }
    return result;
}

FtpResult FtpClient::modificationTime(const QString& path, QDateTime& time) {
    Sink none;
    FtpResult result = session_->perform(path, Request::Date, none);
    if (!result)
        return result;
    curl_off_t seconds = -1;
    curl_easy_getinfo(session_->curl, CURLINFO_FILETIME_T, &seconds);
    if (seconds < 0)
        return {FtpResult::Kind::Failed, QStringLiteral("the server gave no modification time")};
    time = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    return result;
}

FtpResult FtpClient::download(const QString& path, QIODevice& target, qint64 maxBytes) {
    Sink sink{&target, maxBytes};
    return session_->perform(path, Request::Transfer, sink);
}

void FtpClient::disconnect() {
    if (session_->curl == nullptr)
        return;
    // The library says goodbye (QUIT) on a live connection, within the response timeout.
    curl_easy_cleanup(session_->curl);
    session_->curl = nullptr;
}

} // namespace cadernal
