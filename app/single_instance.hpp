// One running window per user and display: the first start listens on a local
// socket in a folder that belongs to its user alone; a later start on the same
// display finds it there, makes sure the listener runs as the same user, asks
// it to come to the front (handing it the data set the start was given) and
// ends without a window. A start on another display gets a socket of its own
// and opens a window there.
#pragma once

#include <QLocalServer>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>

namespace pendlix {

// The identity a second start asks for: window class and title. The request
// is this, then the bytes of the absolute path of the data set to open (none
// when there is none), up to the end of the connection.
inline constexpr const char* kInstanceRequest = "TForm1\nPendlix\n";

// The folder for the socket: $XDG_RUNTIME_DIR when it is a folder of the
// user's own with no access for others, else "pendlix-UID" in the temporary
// folder, created with mode 0700 and checked the same way. Empty when neither
// passes the check (someone else owns the folder or may write into it).
QString InstanceFolder();

// Socket path for this display session inside InstanceFolder(); empty
// when there is no safe folder.
QString InstanceSocketName();

// True when the process at the other end of the connected local socket `fd`
// runs with this process's user id.
bool PeerIsSameUser(int fd);

class SingleInstance {
 public:
  explicit SingleInstance(QString socketName);

  // True when no other instance answers: this one now listens for later
  // starts (without a socket name it runs unguarded). False after the
  // running instance has been asked to come forward, and to open `dataFile`
  // when one is given (made absolute here, as the other runs elsewhere).
  bool BecomePrimary(const std::filesystem::path& dataFile = {});

  // Runs in the primary for every later start that asked for this identity,
  // with the data set that start was given (empty when none).
  std::function<void(const std::filesystem::path& dataFile)> OnActivationRequest;

 private:
  // A request complete once its sender has closed the connection.
  void HandleRequest(const QByteArray& request);

  QString name_;
  std::unique_ptr<QLocalServer> server_;
};

}  // namespace pendlix
