#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

class QTcpServer;
class QTcpSocket;

namespace lorvex::test {

// One canned answer of the local server.
struct THttpAnswer
{
    enum TBehaviour
    {
        abNormal, // the whole answer, then the connection is closed
        abStall,  // the request is read and never answered
        abSilent, // headers and the first half of the body, then silence
        abReset   // headers and the first half of the body, then the connection is torn down
    };

    int Status = 200;
    QByteArray Body;
    QList<QPair<QByteArray, QByteArray>> Headers; // e.g. {"Location", "/next"}
    TBehaviour Behaviour = abNormal;
    bool SendLength = true; // send Content-Length (else the body ends with the connection)

    static THttpAnswer Page(const QByteArray &Html);
    static THttpAnswer Pdf(const QByteArray &Rest = "body");
    static THttpAnswer Redirect(const QByteArray &Location, int Status = 302);
};

// A small HTTP/1.1 server for tests: listens on 127.0.0.1 only, on a free port, answers GET
// requests from a table of paths (404 for the rest) and closes itself after LifetimeMs, so a
// forgotten server never outlives its test.
class LocalHttpServer : public QObject
{
public:
    explicit LocalHttpServer(int LifetimeMs = 60000);
    ~LocalHttpServer() override;

    bool IsListening() const;
    quint16 Port() const;
    // "http://127.0.0.1:<port>" + Path.
    QString Url(const QString &Path) const;

    void Route(const QString &Path, const THttpAnswer &Answer);
    // Paths requested so far, with their query, in order.
    const QStringList &Requests() const { return FRequests; }
    void Stop();

private:
    void OnConnection();
    void OnData(QTcpSocket *Socket);

    QTcpServer *FServer;
    QTimer FLifetime;
    QHash<QString, THttpAnswer> FRoutes;
    QHash<QTcpSocket *, QByteArray> FPending;
    QSet<QTcpSocket *> FAnswered;
    QStringList FRequests;
};

} // namespace lorvex::test
