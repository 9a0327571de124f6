// One running window per user: the first start listens on a local socket that
// only its user may reach; a later start finds it there, asks it to come to
// the front and ends without a window.
#pragma once

#include <QLocalServer>
#include <QString>
#include <functional>
#include <memory>

namespace pendlix {

// The identity a second start asks for: window class and title.
inline constexpr const char* kInstanceRequest = "TForm1\nPendlix\n";

// Socket name inside the user's runtime folder (XDG_RUNTIME_DIR).
QString InstanceSocketName();

class SingleInstance {
 public:
  explicit SingleInstance(QString socketName);

  // True when no other instance answers: this one now listens for later
  // starts. False after the running instance has been asked to come forward.
  bool BecomePrimary();

  // Runs in the primary for every later start that asked for this identity.
  std::function<void()> OnActivationRequest;

 private:
  void ReadRequest(class QLocalSocket* socket);

  QString name_;
  std::unique_ptr<QLocalServer> server_;
};

}  // namespace pendlix
