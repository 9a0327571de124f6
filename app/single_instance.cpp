#include "app/single_instance.hpp"

#include <QDir>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <utility>

namespace pendlix {
namespace {

constexpr int kConnectMs = 1000;
constexpr int kLockMs = 5000;

}  // namespace

QString InstanceSocketName() {
  // The runtime folder belongs to the user alone (mode 0700), unlike /tmp.
  QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (dir.isEmpty()) dir = QDir::tempPath();
  return QDir(dir).filePath(QStringLiteral("pendlix-TForm1"));
}

SingleInstance::SingleInstance(QString socketName) : name_(std::move(socketName)) {}

bool SingleInstance::BecomePrimary() {
  // Two starts at the same moment must not both take the socket: the probe
  // and the listen happen under a lock file beside it (after 5 s without the
  // lock, the check runs unguarded rather than not at all).
  QLockFile lock(name_ + QStringLiteral(".lock"));
  lock.tryLock(kLockMs);
  {
    QLocalSocket probe;
    probe.connectToServer(name_);
    if (probe.waitForConnected(kConnectMs)) {
      probe.write(kInstanceRequest);
      probe.waitForBytesWritten(kConnectMs);
      probe.disconnectFromServer();
      return false;
    }
  }
  // Nobody answers: a socket file left by a crashed run is removed first.
  QLocalServer::removeServer(name_);
  server_ = std::make_unique<QLocalServer>();
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  // Without the socket the program still runs, only without the check.
  if (!server_->listen(name_)) return true;
  QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [this] {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
      QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      QObject::connect(socket, &QLocalSocket::readyRead, socket,
                       [this, socket] { ReadRequest(socket); });
      ReadRequest(socket);
    }
  });
  return true;
}

void SingleInstance::ReadRequest(QLocalSocket* socket) {
  const QByteArray request(kInstanceRequest);
  if (socket->bytesAvailable() < request.size()) return;
  const QByteArray got = socket->read(request.size());
  socket->disconnectFromServer();
  if (got == request && OnActivationRequest) OnActivationRequest();
}

}  // namespace pendlix
