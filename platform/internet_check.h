#pragma once

#include <QString>

#include <chrono>

class QSettings;

namespace cadernal {

// The setting that holds the public address ("host:port") the internet check connects to.
inline constexpr const char* EnderecoInternetSetting = "VerificaInternet/Endereco";

// The address in the program's settings; empty when none is configured.
QString EnderecoInternet();
// The address in `settings`; empty when none is configured.
QString EnderecoInternet(const QSettings& settings);

// Whether a TCP connection to `endereco` ("host:port") opens within `timeout`.
// An empty or malformed address answers false. Never throws; shows the waiting
// cursor while it waits when the program has a window system.
bool VerificaInternet(const QString& endereco,
                      std::chrono::milliseconds timeout = std::chrono::milliseconds(3000));

// The internet check of the program update, against the configured address.
bool VerificaInternet();

} // namespace cadernal
