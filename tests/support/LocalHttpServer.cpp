/*
 * Serves canned answers over real local sockets, driven by the Qt event loop. Each connection has
 * a buffer that collects bytes until a request head is complete; its path is then recorded and
 * looked up in the routes. The answer found decides whether the connection stays open for another
 * request, closes, stalls or breaks off halfway. A connection that will take no more requests is
 * marked, and later data on it is discarded.
 */
#include "support/LocalHttpServer.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

namespace lorvex::test {

THttpAnswer THttpAnswer::Page(const QByteArray &Html)
{
    THttpAnswer a;
    a.Body = Html;
    a.Headers = {{"Content-Type", "text/html; charset=utf-8"}};
    return a;
}

THttpAnswer THttpAnswer::Pdf(const QByteArray &Rest)
{
    THttpAnswer a;
    a.Body = "%PDF-1.4\n" + Rest;
    a.Headers = {{"Content-Type", "application/pdf"}};
    return a;
}

THttpAnswer THttpAnswer::Redirect(const QByteArray &Location, int Status)
{
    THttpAnswer a;
    a.Status = Status;
    a.Headers = {{"Location", Location}};
    return a;
}

LocalHttpServer::LocalHttpServer(int LifetimeMs) : FServer(new QTcpServer(this))
{
    // Port 0 lets the system pick a free port; Port() reports which one.
    FServer->listen(QHostAddress::LocalHost, 0);
    connect(FServer, &QTcpServer::newConnection, this, &LocalHttpServer::OnConnection);
    FLifetime.setSingleShot(true);
    connect(&FLifetime, &QTimer::timeout, this, &LocalHttpServer::Stop);
    FLifetime.start(LifetimeMs);
}

LocalHttpServer::~LocalHttpServer()
{
    Stop();
}

bool LocalHttpServer::IsListening() const
{
    return FServer->isListening();
}

quint16 LocalHttpServer::Port() const
{
    return FServer->serverPort();
}

QString LocalHttpServer::Url(const QString &Path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(Port()).arg(Path);
}

void LocalHttpServer::Route(const QString &Path, const THttpAnswer &Answer)
{
    FRoutes.insert(Path, Answer);
}

// May run twice, by the timer and again by the destructor. The sockets are disconnected from this
// object before abort(), which would otherwise set off the disconnected handler for each.
void LocalHttpServer::Stop()
{
    FLifetime.stop();
    FServer->close();
    const auto sockets = FPending.keys();
    FPending.clear();
    FAnswered.clear();
    for (QTcpSocket *s : sockets) {
        s->disconnect(this);
        s->abort();
        s->deleteLater();
    }
}

void LocalHttpServer::OnConnection()
{
    // One signal can stand for several waiting connections, so the queue is emptied.
    while (QTcpSocket *socket = FServer->nextPendingConnection()) {
        FPending.insert(socket, QByteArray());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { OnData(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            FPending.remove(socket);
            FAnswered.remove(socket);
            socket->deleteLater();
        });
    }
}

void LocalHttpServer::OnData(QTcpSocket *Socket)
{
    // After an answer that ends the connection, whatever else the client sent on it is never
    // answered (a client sends it again on a new connection), so it is not counted either.
    if (FAnswered.contains(Socket)) {
        Socket->readAll();
        return;
    }
    // Refers into FPending, whose entry the disconnected handler removes. That is why the branches
    // below that close the socket return at once instead of looping.
    QByteArray &buffer = FPending[Socket];
    buffer += Socket->readAll();
    // Answers with a length keep the connection open for the next request, as HTTP/1.1 does.
    for (qsizetype end = buffer.indexOf("\r\n\r\n"); end >= 0; end = buffer.indexOf("\r\n\r\n")) {
        // "GET /a?x=1 HTTP/1.1" gives "/a?x=1": the query is part of the path, so a route has to
        // include it to match.
        const QList<QByteArray> first = buffer.left(buffer.indexOf("\r\n")).split(' ');
        buffer.remove(0, end + 4);
        const QString path = first.size() >= 2 ? QString::fromLatin1(first.at(1)) : QString();
        FRequests.append(path);

        THttpAnswer answer;
        if (auto it = FRoutes.constFind(path); it != FRoutes.constEnd())
            answer = *it;
        else
            answer = {404, "not here", {}, THttpAnswer::abNormal, true};
        // Without a length the client can find the end of the body only by the connection closing,
        // so such an answer cannot keep it open.
        const bool keep = answer.Behaviour == THttpAnswer::abNormal && answer.SendLength;
        if (!keep)
            FAnswered.insert(Socket);
        if (answer.Behaviour == THttpAnswer::abStall)
            return;

        QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.Status) + " Answer\r\n";
        for (const auto &[name, value] : answer.Headers)
            head += name + ": " + value + "\r\n";
        if (answer.SendLength)
            head += "Content-Length: " + QByteArray::number(answer.Body.size()) + "\r\n";
        head += keep ? "\r\n" : "Connection: close\r\n\r\n";

        if (answer.Behaviour == THttpAnswer::abNormal) {
            Socket->write(head + answer.Body);
            if (!keep) {
                Socket->disconnectFromHost();
                return;
            }
            continue;
        }
        // Content-Length still states the full size: a body of 10 bytes announces 10 but sends 5,
        // so the client sees a cut-off transfer.
        Socket->write(head + answer.Body.left(answer.Body.size() / 2));
        Socket->flush();
        if (answer.Behaviour == THttpAnswer::abReset) {
            // abort() discards unsent data, so the half body gets up to a second to leave first.
            Socket->waitForBytesWritten(1000);
            Socket->abort();
        }
        return;
    }
}

} // namespace lorvex::test
