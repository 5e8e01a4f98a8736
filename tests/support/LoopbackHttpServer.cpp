/*
 * Serves fixed HTTP answers on 127.0.0.1. Each connection collects bytes until the header ends and
 * records the request target. It looks the path up in the responses set by setBody or setResponse,
 * answering 404 when the path is not found. The answer is written after the response's delay, and
 * then the connection is closed.
 */
#include "LoopbackHttpServer.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

LoopbackHttpServer::LoopbackHttpServer(QObject* parent) : QObject(parent)
{
    // Port 0 lets the system pick a free port, which baseAddress() reads back, so tests must ask
    // for the address instead of assuming one.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, &LoopbackHttpServer::onConnection);
}

QString LoopbackHttpServer::baseAddress() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort());
}

void LoopbackHttpServer::setBody(const QString& path, const QByteArray& body, int status)
{
    Response r;
    r.body = body;
    r.status = status;
    m_responses.insert(path, r);
}

void LoopbackHttpServer::onConnection()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        // A separate buffer for each connection, freed together with the socket when the client
        // disconnects.
        auto* buffer = new QByteArray;
        connect(socket, &QTcpSocket::disconnected, socket, [socket, buffer] {
            delete buffer;
            socket->deleteLater();
        });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            // Only the request line is parsed: its second word is the target, so "GET /a?x=1
            // HTTP/1.1" gives "/a?x=1". Anything after the blank line is thrown away with the
            // buffer.
            const QList<QByteArray> first = buffer->left(buffer->indexOf("\r\n")).split(' ');
            buffer->clear();
            const QString target = QString::fromLatin1(first.value(1));
            m_requests << target;
            // The query stays in m_requests but is dropped for the lookup, so "/a?x=1" gets the
            // response set for "/a".
            const QString path = QUrl(target).path();
            Response r;
            if (m_responses.contains(path))
                r = m_responses.value(path);
            else {
                r.status = 404;
                r.body = "not found";
            }
            QByteArray head = "HTTP/1.1 " + QByteArray::number(r.status) + " Status\r\n";
            head += "Content-Type: " + r.contentType + "\r\n";
            if (!r.location.isEmpty())
                head += "Location: " + r.location + "\r\n";
            if (r.sendLength)
                head += "Content-Length: " + QByteArray::number(r.body.size()) + "\r\n";
            head += "Connection: close\r\n\r\n";
            // The client may have gone by the time the delayed answer runs; the QPointer is null
            // then, yet the answer is still counted in m_answered.
            QPointer<QTcpSocket> guard(socket);
            QTimer::singleShot(r.delayMs, this, [this, guard, head, r] {
                ++m_answered;
                if (!guard)
                    return;
                guard->write(head);
                guard->write(r.body);
                guard->disconnectFromHost();
            });
        });
    }
}
