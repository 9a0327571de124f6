#include "app/single_instance.hpp"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QLockFile>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

namespace pendlix {
namespace {

constexpr int kConnectMs = 1000;
constexpr int kLockMs = 5000;
// Longer than any path a start can hand over; a sender that goes on is cut off.
constexpr qint64 kMaxRequestBytes = 64 * 1024;

// A folder of this user's own (not a link to one) that nobody else may enter.
bool IsPrivateFolder(const QString& path) {
  struct stat st {};
  if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

// The display session this process shows its window on: the Wayland socket
// or the X display without its screen number (":0.0" and ":0" are one
// display). Characters that do not belong in a file name become "_".
QString DisplaySession() {
  QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
  if (display.isEmpty()) {
    display = qEnvironmentVariable("DISPLAY");
    const auto colon = display.lastIndexOf(QLatin1Char(':'));
    const auto dot = display.lastIndexOf(QLatin1Char('.'));
    if (colon >= 0 && dot > colon) display.truncate(dot);
  }
  if (display.isEmpty()) display = QStringLiteral("none");
  for (QChar& c : display) {
    if (!c.isLetterOrNumber() && c != QLatin1Char('-') && c != QLatin1Char('.')) {
      c = QLatin1Char('_');
    }
  }
  return display;
}

}  // namespace

QString InstanceFolder() {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (IsPrivateFolder(runtime)) return runtime;
  // The shared temporary folder: our own subfolder, made so that only we can
  // enter it. One that exists already must have been made the same way.
  const QString own =
      QDir(QDir::tempPath()).filePath(QStringLiteral("pendlix-%1").arg(::geteuid()));
  ::mkdir(QFile::encodeName(own).constData(), 0700);
  return IsPrivateFolder(own) ? own : QString();
}

QString InstanceSocketName() {
  const QString folder = InstanceFolder();
  if (folder.isEmpty()) return {};
  return QDir(folder).filePath(QStringLiteral("pendlix-TForm1-") + DisplaySession());
}

bool PeerIsSameUser(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer) {
    return false;
  }
  return peer.uid == ::geteuid();
}

SingleInstance::SingleInstance(QString socketName) : name_(std::move(socketName)) {}

bool SingleInstance::BecomePrimary(const std::filesystem::path& dataFile) {
  if (name_.isEmpty()) return true;  // no safe place for the socket: no check
  // Two starts at the same moment must not both take the socket: the probe
  // and the listen happen under a lock file beside it (after 5 s without the
  // lock, the check runs unguarded rather than not at all).
  QLockFile lock(name_ + QStringLiteral(".lock"));
  lock.tryLock(kLockMs);
  {
    QLocalSocket probe;
    probe.connectToServer(name_);
    // Only a listener of our own user may make this start give way.
    if (probe.waitForConnected(kConnectMs) &&
        PeerIsSameUser(static_cast<int>(probe.socketDescriptor()))) {
      QByteArray request(kInstanceRequest);
      if (!dataFile.empty()) {
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(dataFile, error);
        const std::string& bytes = (error ? dataFile : absolute).native();
        request.append(bytes.data(), static_cast<qsizetype>(bytes.size()));
      }
      probe.write(request);
      probe.waitForBytesWritten(kConnectMs);
      probe.disconnectFromServer();
      if (probe.state() != QLocalSocket::UnconnectedState) probe.waitForDisconnected(kConnectMs);
      return false;
    }
  }
  // Nobody of ours answers: a socket file left by a crashed run is removed first.
  QLocalServer::removeServer(name_);
  server_ = std::make_unique<QLocalServer>();
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  // Without the socket the program still runs, only without the check.
  if (!server_->listen(name_)) return true;
  QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [this] {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
      if (!PeerIsSameUser(static_cast<int>(socket->socketDescriptor()))) {
        socket->abort();
        socket->deleteLater();
        continue;
      }
      // The request ends where the sender closes the connection.
      auto request = std::make_shared<QByteArray>();
      QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, request] {
        request->append(socket->readAll());
        if (request->size() > kMaxRequestBytes) socket->abort();
      });
      QObject::connect(socket, &QLocalSocket::disconnected, socket, [this, socket, request] {
        if (request->size() <= kMaxRequestBytes) {
          request->append(socket->readAll());
          HandleRequest(*request);
        }
        socket->deleteLater();
      });
      if (socket->state() == QLocalSocket::UnconnectedState) {
        // Sent and closed before it was taken.
        request->append(socket->readAll());
        HandleRequest(*request);
        socket->deleteLater();
      }
    }
  });
  return true;
}

void SingleInstance::HandleRequest(const QByteArray& request) {
  const QByteArray identity(kInstanceRequest);
  if (!request.startsWith(identity) || request.size() > kMaxRequestBytes) return;
  const QByteArray file = request.mid(identity.size());
  if (file.contains('\0')) return;  // no path holds one
  if (OnActivationRequest) OnActivationRequest(std::filesystem::path(file.toStdString()));
}

}  // namespace pendlix
