/*
 * Fetches one URL over HTTPS only after its address has passed the public-internet checks.
 * refusedAddress screens the URL text. start resets the per-fetch state and arms the overall
 * timer. checkHost then resolves a host name, through QHostInfo or the test function, and
 * hostLookedUp lets sendRequest issue the GET only when every resolved address is public.
 * Redirects pass through onRedirected, which repeats both checks before allowing the hop.
 * onMetaData and onReadyRead enforce the size limit through stop, which records a reason and
 * aborts the reply, and onFinished turns that reason or the reply's own outcome into the single
 * FetchResult.
 */
#include "HttpFetch.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <atomic>

namespace {

// Passed to the request as its redirect cap; each hop within the cap still waits for onRedirected
// to approve it.
constexpr int kMaxRedirects = 5;

// Read by refusedAddress on every check, so switching it affects only checks made afterwards.
std::atomic<bool> g_loopbackForTests{false};

HostLookupForTests& hostLookupForTests()
{
    // A function-local static, built on first use; while it holds an empty function, checkHost's
    // bool test fails and the system resolver is used.
    static HostLookupForTests lookup;
    return lookup;
}

// Keys carry %1 for the address, which the callers fill with the URL; kThisComputerKey and
// kUnreachableKey are shared by more than one path so the same situation yields the same message.
const QString kThisComputerKey = QStringLiteral(
    "The address %1 is refused: it names this computer, not an update server.");
const QString kNotPublicKey = QStringLiteral(
    "The address %1 is refused: it is not an address of the public internet.");
const QString kResolvesNotPublicKey = QStringLiteral(
    "The address %1 is refused: its host name leads to %2, which is not an address of the public internet.");
const QString kUnreachableKey = QStringLiteral("The update server could not be reached (%1): %2");

bool isLoopback(const QString& host)
{
    // A host name does not parse as an address, so "localhost" gives false here; only loopback
    // literals qualify for the test switch.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// "localhost", its subdomains and its spelling with the root's dot: names of this machine
// whatever a resolver says.
bool isLocalHostName(const QString& host)
{
    // Host names are case-insensitive, so "LocalHost" and "a.LOCALHOST" match as well.
    const QString name = host.toLower();
    return name == QLatin1String("localhost") || name.endsWith(QLatin1String(".localhost"))
        || name == QLatin1String("localhost.");
}

// An address that reaches this machine: loopback and unspecified (0.0.0.0 and :: reach it
// too), also written inside an IPv6 address.
bool isThisComputer(QHostAddress address)
{
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    if (mapped)
        address = QHostAddress(v4);
    return address.isLoopback() || address == QHostAddress::AnyIPv4 || address == QHostAddress::AnyIPv6;
}

bool inRange(quint32 address, quint32 network, int bits)
{
    return (address >> (32 - bits)) == (network >> (32 - bits));
}

bool isPublicIPv4(quint32 address)
{
    static constexpr struct
    {
        quint32 network;
        int bits;
    } kNotPublic[] = {
        {0x00000000, 8},  // "this network"
        {0x0A000000, 8},  // private
        {0x64400000, 10}, // shared address space of carrier-grade NAT
        {0x7F000000, 8},  // loopback
        {0xA9FE0000, 16}, // link-local
        {0xAC100000, 12}, // private
        {0xC0A80000, 16}, // private
        {0xE0000000, 4},  // multicast
        {0xF0000000, 4},  // reserved, and the broadcast address
    };
    // The first matching range makes the address non-public; an address outside every range counts
    // as public.
    for (const auto& range : kNotPublic)
        if (inRange(address, range.network, range.bits))
            return false;
    return true;
}

quint32 ipv4At(const Q_IPV6ADDR& a, int at)
{
    // Assembles four bytes starting at `at` in network order; bytes 12 to 15 of ::ffff:c0a8:101
    // give 0xC0A80101, which is 192.168.1.1.
    return quint32(a[at]) << 24 | quint32(a[at + 1]) << 16 | quint32(a[at + 2]) << 8 | quint32(a[at + 3]);
}

bool allZero(const Q_IPV6ADDR& a, int from, int to)
{
    // Checks the half-open byte range [from, to).
    for (int i = from; i < to; ++i)
        if (a[i] != 0)
            return false;
    return true;
}

} // namespace

bool isPublicAddress(const QHostAddress& address)
{
    // Only IPv4 and IPv6 can be public; a null or unknown-protocol address falls to the default
    // branch and is refused.
    switch (address.protocol()) {
    case QAbstractSocket::IPv4Protocol:
        return isPublicIPv4(address.toIPv4Address());
    case QAbstractSocket::IPv6Protocol:
        break;
    default:
        return false;
    }
    const Q_IPV6ADDR a = address.toIPv6Address();
    // ::/96: unspecified, loopback and the deprecated IPv4-compatible addresses.
    if (allZero(a, 0, 12))
        return false;
    // ::ffff:0:0/96, IPv4-mapped.
    if (allZero(a, 0, 10) && a[10] == 0xFF && a[11] == 0xFF)
        return isPublicIPv4(ipv4At(a, 12));
    // 64:ff9b::/96, the well-known NAT64 prefix.
    if (a[0] == 0x00 && a[1] == 0x64 && a[2] == 0xFF && a[3] == 0x9B && allZero(a, 4, 12))
        return isPublicIPv4(ipv4At(a, 12));
    // 2002::/16, 6to4 with its IPv4 address after the prefix.
    if (a[0] == 0x20 && a[1] == 0x02)
        return isPublicIPv4(ipv4At(a, 2));
    if ((a[0] & 0xFE) == 0xFC) // fc00::/7, unique local
        return false;
    if (a[0] == 0xFE && (a[1] & 0xC0) == 0x80) // fe80::/10, link-local
        return false;
    if (a[0] == 0xFE && (a[1] & 0xC0) == 0xC0) // fec0::/10, the former site-local
        return false;
    if (a[0] == 0xFF) // ff00::/8, multicast
        return false;
    return true;
}

void setLoopbackForTests(bool allowed) { g_loopbackForTests = allowed; }

bool loopbackAllowedForTests() { return g_loopbackForTests; }

void setHostLookupForTests(HostLookupForTests lookup) { hostLookupForTests() = std::move(lookup); }

QString refusedAddress(const QUrl& url)
{
    // This key has no address check behind it but still takes the URL as %1 from the caller.
    if (!url.isValid() || url.host().isEmpty())
        return QStringLiteral("The address %1 is not a valid web address.");
    const QString scheme = url.scheme().toLower();
    if (g_loopbackForTests && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && isLoopback(url.host()))
        return {};
    if (scheme != QLatin1String("https"))
        return QStringLiteral("The address %1 is refused: updates are fetched over HTTPS only.");
    // Names of this machine are caught before parsing, since they never parse as addresses.
    if (isLocalHostName(url.host()))
        return kThisComputerKey;
    const QHostAddress address(url.host());
    if (address.isNull())
        return {}; // a name: its addresses are checked when it is looked up
    if (isThisComputer(address))
        return kThisComputerKey;
    if (!isPublicAddress(address))
        return kNotPublicKey;
    return {};
}

HttpFetch::HttpFetch(QNetworkAccessManager& manager, QObject* parent) : QObject(parent), m_manager(manager)
{
    // Owned by this object as its parent. Its expiry goes through stop, which fills %1 with the
    // fetch's URL because no arguments are given.
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] {
        stop(FetchResult::TimedOut, QStringLiteral("The update server did not answer in time (%1)."));
    });
}

HttpFetch::~HttpFetch()
{
    // Dropping the look-up first keeps a pending resolver answer from reaching this object.
    abortLookup();
    if (m_reply) {
        // Disconnecting before abort keeps the finished() that abort triggers from reaching
        // onFinished, so no result is emitted while the object is being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void HttpFetch::start(const QUrl& url, const Limits& limits)
{
    // Canceling emits finished(Canceled) for the previous fetch before the new one begins.
    if (isRunning())
        cancel();
    m_url = url;
    m_limits = limits;
    m_body.clear();
    // The abort reason must be reset, because stop ignores every call while a reason is recorded.
    m_abortStatus = FetchResult::Ok;
    m_abortKey.clear();
    m_abortArguments.clear();
    if (const QString refused = refusedAddress(url); !refused.isEmpty()) {
        FetchResult result;
        result.status = FetchResult::Refused;
        result.key = refused;
        result.arguments = {url.toString()};
        // The result is captured by value and emitted through the event loop. isRunning stays
        // false, because neither a look-up nor a reply was started.
        QTimer::singleShot(0, this, [this, result] { emit finished(result); });
        return;
    }
    // The time-out covers the look-up of the host as well as the transfer.
    m_timer->start(limits.timeoutMs);
    // For an address literal, checkHost calls sendRequest synchronously, still inside start.
    checkHost(url, [this] { sendRequest(); });
}

void HttpFetch::checkHost(const QUrl& url, std::function<void()> then)
{
    const QString host = url.host();
    if (!QHostAddress(host).isNull()) {
        // Runs synchronously, before checkHost returns.
        then(); // an address, checked by refusedAddress
        return;
    }
    m_afterLookup = std::move(then);
    // Each look-up gets a new nonzero number, which makes isRunning true and lets hostLookedUp
    // recognise answers that belong to it.
    const quint64 lookup = m_lookup = ++m_lookups;
    if (const HostLookupForTests& lookupForTests = hostLookupForTests()) {
        const QList<QHostAddress> addresses = lookupForTests(host);
        // Queued so that the test answer arrives through the event loop, as the resolver's would.
        QTimer::singleShot(0, this, [this, lookup, url, addresses] {
            hostLookedUp(lookup, url, addresses,
                         addresses.isEmpty() ? QStringLiteral("Host %1 not found").arg(url.host())
                                             : QString());
        });
        return;
    }
    // Passing this object as the context means the callback does not run after the object is
    // destroyed.
    m_hostInfoId = QHostInfo::lookupHost(host, this, [this, lookup, url](const QHostInfo& info) {
        m_hostInfoId = -1;
        // An empty list with NoError still counts as failure; otherwise the public check below
        // would have nothing to check and the request would go out.
        const bool failed = info.error() != QHostInfo::NoError || info.addresses().isEmpty();
        hostLookedUp(lookup, url, info.addresses(), failed ? info.errorString() : QString());
    });
}

void HttpFetch::hostLookedUp(quint64 lookup, const QUrl& url, const QList<QHostAddress>& addresses,
                             const QString& error)
{
    if (lookup != m_lookup)
        return; // a look-up of an earlier fetch, or one given up
    const QStringList address = {url.toString()};
    if (!error.isEmpty()) {
        // m_lookup is still set at this point, so isRunning is true and stop reports; clearing it
        // first would make stop return without emitting.
        stop(FetchResult::NetworkError, kUnreachableKey, address + QStringList{error});
        return;
    }
    // Every address must be public: the connection may use any of them.
    for (const QHostAddress& a : addresses) {
        if (!isPublicAddress(a)) {
            stop(FetchResult::Refused, kResolvesNotPublicKey, address + QStringList{a.toString()});
            return;
        }
    }
    // Cleared before `then` runs, so a first fetch from here on is kept running by m_reply. The
    // function is moved out and cleared first, so a new look-up started by `then` can store its
    // own.
    m_lookup = 0;
    const std::function<void()> then = std::move(m_afterLookup);
    m_afterLookup = nullptr;
    then();
}

void HttpFetch::abortLookup()
{
    // A zero number makes hostLookedUp ignore any answer still queued, including a test answer
    // posted with singleShot.
    m_lookup = 0;
    m_afterLookup = nullptr;
    if (m_hostInfoId != -1) {
        QHostInfo::abortHostLookup(m_hostInfoId);
        m_hostInfoId = -1;
    }
}

void HttpFetch::sendRequest()
{
    QNetworkRequest request(m_url);
    // Each redirect waits until its address passed the same checks as the first one
    // (onRedirected), so it never leads to plain HTTP or to a host that is not public.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    // AlwaysNetwork keeps the check from being answered from a cache.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // A per-transfer time-out on top of the overall timer; when it expires, the reply ends with
    // OperationCanceledError, which onFinished reads as TimedOut.
    request.setTransferTimeout(m_limits.timeoutMs);
    m_reply = m_manager.get(request);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &HttpFetch::onMetaData);
    connect(m_reply, &QNetworkReply::readyRead, this, &HttpFetch::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &HttpFetch::onFinished);
    connect(m_reply, &QNetworkReply::redirected, this, &HttpFetch::onRedirected);
}

void HttpFetch::onRedirected(const QUrl& target)
{
    if (!m_reply)
        return;
    const QUrl next = m_reply->url().resolved(target);
    if (const QString refused = refusedAddress(next); !refused.isEmpty()) {
        // Without redirectAllowed the reply would simply wait, so a refusal has to end it
        // explicitly.
        stop(FetchResult::Refused, refused, {next.toString()});
        return;
    }
    checkHost(next, [this] {
        // The reply may have ended while the host was being looked up.
        if (m_reply)
            emit m_reply->redirectAllowed();
    });
}

void HttpFetch::cancel()
{
    if (isRunning())
        stop(FetchResult::Canceled, QStringLiteral("The download was canceled (%1)."));
}

void HttpFetch::stop(FetchResult::Status status, const QString& key, const QStringList& arguments)
{
    // The first recorded reason wins. A TimedOut from the timer after a TooLarge abort, for
    // example, is ignored.
    if (!isRunning() || m_abortStatus != FetchResult::Ok)
        return;
    abortLookup();
    if (!m_reply) {
        // Still looking up the first host: nothing was sent.
        m_timer->stop();
        FetchResult result;
        result.status = status;
        result.key = key;
        result.arguments = arguments.isEmpty() ? QStringList{m_url.toString()} : arguments;
        emit finished(result);
        return;
    }
    // Stored for onFinished, which reads these fields instead of the reply's own error.
    m_abortStatus = status;
    m_abortKey = key;
    m_abortArguments = arguments;
    m_reply->abort(); // finished() follows, synchronously
}

void HttpFetch::onMetaData()
{
    if (!m_reply)
        return;
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    // An invalid header means the server sent no length; only the per-piece check in onReadyRead
    // then applies. onFinished supplies the limit for %2.
    if (length.isValid() && length.toLongLong() > m_limits.maxBytes)
        stop(FetchResult::TooLarge, QStringLiteral("The file at %1 is larger than %2 bytes."));
}

void HttpFetch::onReadyRead()
{
    if (!m_reply)
        return;
    // room is never negative, because the body never grows past maxBytes. With maxBytes 100 and 95
    // bytes held, room is 5 and up to 6 bytes are read; if 6 arrive, the fetch is TooLarge.
    const qint64 room = m_limits.maxBytes - m_body.size();
    // One byte more than the room tells whether the limit is passed.
    const QByteArray piece = m_reply->read(std::min<qint64>(m_reply->bytesAvailable(), room + 1));
    if (piece.size() > room) {
        stop(FetchResult::TooLarge, QStringLiteral("The file at %1 is larger than %2 bytes."));
        return;
    }
    m_body += piece;
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    // The total is -1 when the server announced no length.
    emit progress(m_body.size(), length.isValid() ? length.toLongLong() : -1);
}

void HttpFetch::onFinished()
{
    QNetworkReply* reply = m_reply;
    if (!reply)
        return;
    // Stopped here, so the timer cannot fire after the result is out.
    m_timer->stop();
    if (m_abortStatus == FetchResult::Ok && reply->error() == QNetworkReply::NoError)
        onReadyRead(); // what is left
    // Cleared before finished() is emitted, so isRunning is false in its handlers and a start()
    // called from them begins fresh. deleteLater keeps the reply readable for the rest of this
    // method.
    m_reply = nullptr;
    reply->disconnect(this);
    reply->deleteLater();

    FetchResult result;
    result.arguments = {m_url.toString()};
    // 0 when the reply carries no HTTP status.
    const int httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The recorded reason is checked first, because an abort by stop also ends with
    // OperationCanceledError, which would otherwise be read as a time-out.
    if (m_abortStatus != FetchResult::Ok) {
        result.status = m_abortStatus;
        result.key = m_abortKey;
        if (!m_abortArguments.isEmpty())
            result.arguments = m_abortArguments;
        if (m_abortStatus == FetchResult::TooLarge)
            result.arguments << QString::number(m_limits.maxBytes);
    } else if (reply->error() == QNetworkReply::OperationCanceledError) {
        // The transfer time-out of the request itself.
        result.status = FetchResult::TimedOut;
        result.key = QStringLiteral("The update server did not answer in time (%1).");
    } else if (httpStatus >= 400 || (reply->error() != QNetworkReply::NoError && httpStatus >= 300)) {
        result.status = FetchResult::HttpError;
        result.key = QStringLiteral("The update server answered %2 for %1.");
        result.arguments << QString::number(httpStatus);
    } else if (reply->error() != QNetworkReply::NoError) {
        result.status = FetchResult::NetworkError;
        result.key = QStringLiteral("The update server could not be reached (%1): %2");
        result.arguments << reply->errorString();
    } else {
        result.body = std::move(m_body);
    }
    // Leaves the buffer empty on every path, including the error paths that did not move it.
    m_body.clear();
    emit finished(result);
}
