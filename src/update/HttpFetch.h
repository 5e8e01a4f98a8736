#pragma once
// One HTTP GET of the update check, with the limits every fetch from the update server has:
// only HTTPS to a public host (the update tests alone may reach their local server over plain
// HTTP, through setLoopbackForTests), a host name only when every address it resolves to is
// public, redirects only to addresses that pass the same checks, an overall time-out that
// covers the look-ups too, and a size limit checked against the announced length and against
// every piece as it arrives. Runs in the event loop and never blocks it.

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QHostInfo;
class QNetworkAccessManager;

class QTimer;

// Why an address may not be fetched or opened (translation key, with the address as %1),
// empty when it may: HTTPS to a host that is not this machine ("localhost" names, loopback
// and unspecified addresses) and not an address of a private, shared, link-local, multicast
// or reserved range (see isPublicAddress). Only while the test switch is on, plain HTTP or
// HTTPS to a loopback address is accepted too. A host name passes here; HttpFetch checks
// the addresses it resolves to before it connects.
QString refusedAddress(const QUrl& url);

// True for an address of the public internet. False for IPv4 0/8, 10/8, 100.64/10, 127/8,
// 169.254/16, 172.16/12, 192.168/16, 224/4 and 240/4; for IPv6 ::/96 (unspecified, loopback,
// IPv4-compatible), fc00::/7, fe80::/10, fec0::/10 and ff00::/8; and for the IPv6 forms that
// carry an IPv4 address (IPv4-mapped ::ffff:0:0/96, NAT64 64:ff9b::/96, 6to4 2002::/16)
// when that address is not public.
bool isPublicAddress(const QHostAddress& address);

// The update tests' switch: their loopback server is reachable over plain HTTP while it is
// on. Off by default; nothing but a test turns it on.
void setLoopbackForTests(bool allowed);
bool loopbackAllowedForTests();

// The update tests' host look-up: while set, a host name is resolved by this function (an
// empty list: the name is unknown) instead of the system's resolver; the answer still arrives
// through the event loop. Nothing but a test sets it; an empty function restores the resolver.
using HostLookupForTests = std::function<QList<QHostAddress>(const QString& host)>;
void setHostLookupForTests(HostLookupForTests lookup);

struct FetchResult
{
    enum Status { Ok, Refused, NetworkError, HttpError, TimedOut, TooLarge, Canceled };
    Status status = Ok;
    QByteArray body;
    // The message for the user (translation key and arguments); empty when Ok.
    QString key;
    QStringList arguments;

    bool ok() const { return status == Ok; }
};

class HttpFetch : public QObject
{
    Q_OBJECT
public:
    struct Limits
    {
        qint64 maxBytes = 1 << 20;
        int timeoutMs = 30000;
    };

    HttpFetch(QNetworkAccessManager& manager, QObject* parent = nullptr);
    ~HttpFetch() override;

    // Starts the GET; finished() follows once, also for a refused address (after the call
    // returns). A running fetch is canceled first.
    void start(const QUrl& url, const Limits& limits);
    // Stops a running fetch; finished() reports Canceled.
    void cancel();
    // True from start() until finished() (the look-up of the host included), except for an
    // address refused at once.
    bool isRunning() const { return m_reply != nullptr || m_lookup != 0; }
    QUrl url() const { return m_url; }

signals:
    void progress(qint64 received, qint64 total);
    void finished(const FetchResult& result);

private:
    // Resolves the host of `url` (nothing to do for an address) and calls `then` once every
    // address is public; otherwise the fetch ends, refused or not reachable.
    void checkHost(const QUrl& url, std::function<void()> then);
    void hostLookedUp(quint64 lookup, const QUrl& url, const QList<QHostAddress>& addresses,
                      const QString& error);
    void abortLookup();
    void sendRequest();
    void onRedirected(const QUrl& target);
    void onReadyRead();
    void onMetaData();
    void onFinished();
    // Ends the fetch with `status`: aborts the reply (whose finished() reports it), or reports
    // at once while there is no reply yet. `arguments` are the message's, the address first;
    // empty for the fetch's own address.
    void stop(FetchResult::Status status, const QString& key, const QStringList& arguments = {});

    QNetworkAccessManager& m_manager;
    QPointer<QNetworkReply> m_reply;
    QTimer* m_timer = nullptr;
    QUrl m_url;
    Limits m_limits;
    QByteArray m_body;
    // The running look-up (its own number, 0 when none; the resolver's number, -1 when it is
    // not the resolver's) and what follows when it passes.
    quint64 m_lookup = 0;
    quint64 m_lookups = 0;
    int m_hostInfoId = -1;
    std::function<void()> m_afterLookup;
    // Why the reply was aborted (Ok while it runs on its own).
    FetchResult::Status m_abortStatus = FetchResult::Ok;
    QString m_abortKey;
    QStringList m_abortArguments;
};
