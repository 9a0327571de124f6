// One running window per user and display: the first start listens on a local
// socket in a folder that belongs to its user alone; a later start on the same
// display finds it there, makes sure the listener runs as the same user, asks
// it to come to the front and ends without a window. A start on another
// display gets a socket of its own and opens a window there.
#pragma once

#include <QLocalServer>
#include <QString>
#include <functional>
#include <memory>

namespace pendlix {

// The identity a second start asks for: window class and title.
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
  // running instance has been asked to come forward.
  bool BecomePrimary();

  // Runs in the primary for every later start that asked for this identity.
  std::function<void()> OnActivationRequest;

 private:
  void ReadRequest(class QLocalSocket* socket);

  QString name_;
  std::unique_ptr<QLocalServer> server_;
};

}  // namespace pendlix
