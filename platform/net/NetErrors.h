// Errors of the HTTP client and the SOAP run time; all derive from the RTL's Exception.
#pragma once

#include <string>
#include <utility>

#include "platform/rtl/SysUtils.h"

namespace vs::net {

// A request that did not get an answer: name resolution, connection, TLS, transfer.
class ENetError : public Exception {
 public:
  explicit ENetError(const std::string& message) : Exception(message) {}
  const char* ClassName() const override { return "ENetError"; }
};

// An answer whose body (as its Content-Length announces it, or as it arrives) outgrows the
// request's reply limit: the transfer is stopped there.
class ENetRespostaGrande : public ENetError {
 public:
  explicit ENetRespostaGrande(const std::string& message) : ENetError(message) {}
  const char* ClassName() const override { return "ENetRespostaGrande"; }
};

// The connect or total time-out of a request ran out.
class ENetTimeout : public ENetError {
 public:
  explicit ENetTimeout(const std::string& message) : ENetError(message) {}
  const char* ClassName() const override { return "ENetTimeout"; }
};

}  // namespace vs::net

namespace vs::soap {

// Misuse of the run time (unknown member, wrong value kind) or an unreadable message.
class ESOAPError : public Exception {
 public:
  explicit ESOAPError(const std::string& message) : Exception(message) {}
  const char* ClassName() const override { return "ESOAPError"; }
};

// The service answered with a SOAP fault. The message is the fault's faultstring.
class ESOAPFault : public ESOAPError {
 public:
  ESOAPFault(std::string faultCode, std::string faultString, std::string faultActor,
             std::string detail, int httpStatus)
      : ESOAPError(faultString), faultCode_(std::move(faultCode)),
        faultString_(std::move(faultString)), faultActor_(std::move(faultActor)),
        detail_(std::move(detail)), httpStatus_(httpStatus) {}
  const char* ClassName() const override { return "ESOAPFault"; }
  const std::string& FaultCode() const { return faultCode_; }
  const std::string& FaultString() const { return faultString_; }
  const std::string& FaultActor() const { return faultActor_; }
  const std::string& Detail() const { return detail_; }  // inner XML of <detail>
  int HttpStatus() const { return httpStatus_; }

 private:
  std::string faultCode_, faultString_, faultActor_, detail_;
  int httpStatus_;
};

// The service answered with an HTTP error status and no SOAP fault.
class ESOAPHTTPException : public ESOAPError {
 public:
  ESOAPHTTPException(const std::string& message, int statusCode, std::string body)
      : ESOAPError(message), statusCode_(statusCode), body_(std::move(body)) {}
  const char* ClassName() const override { return "ESOAPHTTPException"; }
  int StatusCode() const { return statusCode_; }
  const std::string& Body() const { return body_; }

 private:
  int statusCode_;
  std::string body_;
};

}  // namespace vs::soap
