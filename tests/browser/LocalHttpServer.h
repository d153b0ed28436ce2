/*
 * Serves canned replies over real loopback sockets, driven by the Qt event loop of the thread that
 * owns the object. A test adds replies under their paths and asks for the matching addresses;
 * requests are answered only while that loop runs. Bytes gather in a buffer per socket until the
 * header is complete, then one answer is written and the connection closes.
 */
#pragma once

#include <QHash>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

// A tiny HTTP server for the browser tests: listens on 127.0.0.1 only, answers GET requests from
// a table of paths (404 for the rest) and closes itself when the test ends or after a minute at
// the latest, so a stuck test can never leave it running.
class TLocalHttpServer : public QObject
{
public:
    struct TReply
    {
        QByteArray ContentType = "text/html; charset=utf-8";
        QByteArray Body;
        QByteArray ExtraHeaders; // complete header lines, each ending in "\r\n"
    };

    TLocalHttpServer()
    {
        // Port 0 lets the system pick a free port, so parallel runs do not collide; Url reads the
        // chosen port back.
        FServer.listen(QHostAddress::LocalHost, 0);
        connect(&FServer, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = FServer.nextPendingConnection())
                Serve(s);
        });
        FStop.setSingleShot(true);
        connect(&FStop, &QTimer::timeout, &FServer, &QTcpServer::close);
        FStop.start(60000);
    }
    ~TLocalHttpServer() override { FServer.close(); }

    bool Listening() const { return FServer.isListening(); }
    void Add(const QString &Path, const QByteArray &Body,
             const QByteArray &ContentType = "text/html; charset=utf-8", const QByteArray &ExtraHeaders = {})
    {
        FReplies.insert(Path, TReply{ContentType, Body, ExtraHeaders});
    }
    QString Url(const QString &Path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(FServer.serverPort()).arg(Path);
    }

private:
    void Serve(QTcpSocket *Socket)
    {
        Socket->setParent(this);
        connect(Socket, &QTcpSocket::disconnected, Socket, &QObject::deleteLater);
        connect(Socket, &QTcpSocket::readyRead, this, [this, Socket] {
            // TCP may deliver a request in pieces, so they are joined until the blank line that
            // ends the header.
            FPending[Socket] += Socket->readAll();
            const QByteArray &request = FPending[Socket];
            if (!request.contains("\r\n\r\n"))
                return;
            // "GET /a.html?x=1 HTTP/1.1" gives "/a.html" as the path: the second word without its
            // query. The words are copies, so the buffer can go right after.
            const QList<QByteArray> first = request.left(request.indexOf("\r\n")).split(' ');
            FPending.remove(Socket);
            const QString path = first.size() > 1 ? QUrl(QString::fromLatin1(first.at(1))).path() : QString();
            const auto it = FReplies.constFind(path);
            QByteArray answer;
            if (it == FReplies.constEnd()) {
                answer = "HTTP/1.1 404 Not Found\r\nContent-Type: text/plain\r\nContent-Length: 9\r\n"
                         "Connection: close\r\n\r\nnot found";
            } else {
                answer = "HTTP/1.1 200 OK\r\nContent-Type: " + it->ContentType +
                         "\r\nContent-Length: " + QByteArray::number(it->Body.size()) +
                         "\r\nConnection: close\r\n" + it->ExtraHeaders + "\r\n" + it->Body;
            }
            Socket->write(answer);
            // Closes only after the written answer has been sent.
            Socket->disconnectFromHost();
        });
    }

    QTcpServer FServer;
    QTimer FStop;
    QHash<QString, TReply> FReplies;
    QHash<QTcpSocket *, QByteArray> FPending;
};
