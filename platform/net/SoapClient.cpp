#include "platform/net/SoapClient.h"

namespace vs::soap {

THTTPRIO::THTTPRIO(const TInterfaceDecl& intf, std::string url) : URL(std::move(url)), intf_(&intf) {}

TSoapReply THTTPRIO::Invoke(const std::string& method, const std::vector<TSoapValue>& args) {
  if (URL.empty()) throw ESOAPError("No endpoint address for " + intf_->Name);
  const auto* decl = intf_->FindMethod(method);
  if (!decl) throw ESOAPError(method + " is not an operation of " + intf_->Name);

  std::string request = BuildSoapRequest(*intf_, decl->Name, args);
  if (OnBeforeExecute) OnBeforeExecute(decl->Name, request);
  lastRequest_ = request;
  lastResponse_.clear();

  vs::net::THttpRequest rq;
  rq.Method = "POST";
  rq.Url = URL;
  rq.ConnectTimeoutMs = ConnectTimeoutMs;
  rq.TimeoutMs = TimeoutMs;
  rq.UserName = UserName;
  rq.Password = Password;
  rq.CaFile = CaFile;
  rq.ClientCertFile = ClientCertFile;
  rq.ClientKeyFile = ClientKeyFile;
  rq.ClientKeyPassword = ClientKeyPassword;
  rq.Headers = ExtraHeaders;
  rq.SetHeader("Content-Type", "text/xml; charset=utf-8");
  std::string action = "\"";
  action += InvRegistry().GetActionURIOfMethod(*intf_, decl->Name);
  action += '"';
  rq.SetHeader("SOAPAction", std::move(action));
  rq.Body = std::move(request);

  vs::net::THttpResponse rs = vs::net::THttpClient().Send(rq);
  std::string response = std::move(rs.Body);
  if (OnAfterExecute) OnAfterExecute(decl->Name, response);
  lastResponse_ = response;

  RaiseIfSoapFault(response, rs.StatusCode);
  if (!rs.IsSuccess())
    throw ESOAPHTTPException(
        "HTTP " + std::to_string(rs.StatusCode) +
            (rs.StatusText.empty() ? std::string() : " " + rs.StatusText) + " from " + URL,
        rs.StatusCode, response);
  return ParseSoapResponse(*intf_, decl->Name, response, rs.StatusCode);
}

}  // namespace vs::soap
