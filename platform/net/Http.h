// A small HTTP client over libcurl for every outside call (SOAP and REST).
//
// Time-outs are always in force: a request whose connect or total time-out is zero or negative
// gets the defaults. TLS peers are always verified (certificate chain and host name); a request
// may name its own CA bundle and a client certificate for mutual TLS, never switch checks off.
// HTTP error statuses are answers, not errors: Send returns them; ENetError (ENetTimeout for
// time-outs) stands for a request that got no answer.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/net/NetErrors.h"

namespace vs::net {

using THttpHeaders = std::vector<std::pair<std::string, std::string>>;

constexpr int kDefaultConnectTimeoutMs = 15000;
constexpr int kDefaultTimeoutMs = 60000;

struct THttpRequest {
  std::string Method = "GET";  // GET, POST, PUT, PATCH, DELETE, HEAD ...
  std::string Url;
  THttpHeaders Headers;  // sent in this order
  std::string Body;      // sent when not empty, or always for POST/PUT/PATCH
  int ConnectTimeoutMs = kDefaultConnectTimeoutMs;
  int TimeoutMs = kDefaultTimeoutMs;  // the whole transfer
  bool FollowRedirects = false;
  std::string UserName, Password;  // HTTP basic authentication when UserName is set
  std::string CaFile;              // CA bundle that replaces the system's
  std::string ClientCertFile, ClientKeyFile, ClientKeyPassword;  // PEM, for mutual TLS
  // "P12" when ClientCertFile is a PKCS#12 file holding certificate and key (ClientKeyFile
  // then stays empty and ClientKeyPassword opens it); empty for PEM.
  std::string ClientCertType;
  // An HTTP proxy, "host:port" ("" for none set here), with its basic-authentication user.
  std::string Proxy, ProxyUserName, ProxyPassword;
  // Leaves the connection open after the answer, for the next request to the same peer with the
  // same TLS settings: no new connection and handshake per request to a service called often.
  bool KeepAlive = false;

  void SetHeader(std::string name, std::string value);  // replaces one of the same name
};

struct THttpResponse {
  int StatusCode = 0;
  std::string StatusText;  // reason phrase of the status line
  THttpHeaders Headers;    // of the final response
  std::string Body;

  // Value of the first header of that name (letter case ignored), "" when absent.
  std::string Header(std::string_view name) const;
  bool IsSuccess() const { return StatusCode >= 200 && StatusCode < 300; }
};

class THttpClient {
 public:
  // Sends the request and waits for the answer. ENetTimeout when a time-out runs out,
  // ENetError for any other failure to get an answer.
  THttpResponse Send(const THttpRequest& request) const;

  THttpResponse Get(const std::string& url, const THttpHeaders& headers = {}) const;
  THttpResponse Post(const std::string& url, const std::string& body,
                     const std::string& contentType, const THttpHeaders& headers = {}) const;
};

// Closes the connections left open by KeepAlive requests (the library's exit, a peer stopping).
void CloseIdleConnections();

}  // namespace vs::net
