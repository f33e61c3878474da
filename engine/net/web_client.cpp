#include "engine/net/web_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "engine/core/system_library.h"

namespace engine {

namespace {

constexpr long kMaxRedirects = 5;
constexpr const char* kAllowedProtocols = "http,https";

// libcurl, with the TLS and name libraries it loads with it: opened at the
// first request, so that a run that never goes online never pays for loading
// them. Its global set-up runs once, with it.
struct CurlLibrary {
  SystemLibrary lib{"libcurl.so.4", "libcurl-gnutls.so.4"};
  decltype(&::curl_easy_cleanup) curl_easy_cleanup = nullptr;
  decltype(&::curl_easy_getinfo) curl_easy_getinfo = nullptr;
  decltype(&::curl_easy_init) curl_easy_init = nullptr;
  decltype(&::curl_easy_setopt) curl_easy_setopt = nullptr;
  decltype(&::curl_easy_strerror) curl_easy_strerror = nullptr;
  decltype(&::curl_global_init) curl_global_init = nullptr;
  decltype(&::curl_multi_add_handle) curl_multi_add_handle = nullptr;
  decltype(&::curl_multi_cleanup) curl_multi_cleanup = nullptr;
  decltype(&::curl_multi_info_read) curl_multi_info_read = nullptr;
  decltype(&::curl_multi_init) curl_multi_init = nullptr;
  decltype(&::curl_multi_perform) curl_multi_perform = nullptr;
  decltype(&::curl_multi_remove_handle) curl_multi_remove_handle = nullptr;

  CurlLibrary() {
#define RB_BIND(fn) lib.Bind(fn, #fn)
    RB_BIND(curl_easy_cleanup);
    RB_BIND(curl_easy_getinfo);
    RB_BIND(curl_easy_init);
    RB_BIND(curl_easy_setopt);
    RB_BIND(curl_easy_strerror);
    RB_BIND(curl_global_init);
    RB_BIND(curl_multi_add_handle);
    RB_BIND(curl_multi_cleanup);
    RB_BIND(curl_multi_info_read);
    RB_BIND(curl_multi_init);
    RB_BIND(curl_multi_perform);
    RB_BIND(curl_multi_remove_handle);
#undef RB_BIND
    error = lib.Error();
    if (error.empty() && curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) error = "libcurl's set-up failed";
  }
  std::string error;  // empty once it is usable
};

const CurlLibrary& Curl() {
  static const CurlLibrary library;
  return library;
}

bool IsSchemeChar(char c, bool first) {
  bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  if (first) return alpha;
  return alpha || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// Curl would guess a scheme for "host/path" and accept a few spellings we do not
// want to reason about, so the address must start with "http://" or "https://".
std::string SchemeFault(std::string_view url) {
  std::size_t end = 0;
  while (end < url.size() && IsSchemeChar(url[end], end == 0)) ++end;
  if (end == 0 || end >= url.size() || url[end] != ':') {
    return "no address scheme in '" + std::string(url) + "': only http and https are allowed";
  }
  std::string scheme(url.substr(0, end));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
  if (scheme != "http" && scheme != "https") {
    return "unsupported address scheme '" + scheme + "' in " + std::string(url) +
           ": only http and https are allowed";
  }
  if (url.substr(end, 3) != "://") {
    return "malformed address '" + std::string(url) + "': expected " + scheme + "://host/...";
  }
  return {};
}

}  // namespace

struct WebClient::Transfer {
  CURL* easy = nullptr;
  std::weak_ptr<WebRequest> request;
  std::string url;
  WebSettings settings;
  std::vector<std::uint8_t> body;
  bool tooLarge = false;
  // Curl writes into this until the handle is cleaned up.
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

namespace {

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<WebClient::Transfer*>(user);
  std::size_t bytes = size * count;
  // CURLOPT_MAXFILESIZE only sees an announced length; a chunked body has to be
  // counted here. Returning short makes curl abort with a write error.
  if (bytes > transfer.settings.maxBytes - transfer.body.size()) {
    transfer.tooLarge = true;
    return 0;
  }
  transfer.body.insert(transfer.body.end(), data, data + bytes);
  return bytes;
}

// The transfer's options; the first that does not take is returned, and the
// rest are not set. Every option matters for safety, so one that does not take
// stops the request.
CURLcode SetOptions(WebClient::Transfer& transfer) {
  CURL* easy = transfer.easy;
  const WebSettings& s = transfer.settings;
  CURLcode rc = CURLE_OK;
  auto set = [&](CURLoption option, auto value) {
    if (rc == CURLE_OK) rc = Curl().curl_easy_setopt(easy, option, value);
  };
  set(CURLOPT_ERRORBUFFER, transfer.errorBuffer);
  set(CURLOPT_PRIVATE, &transfer);
  set(CURLOPT_URL, transfer.url.c_str());
  set(CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
  set(CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
  set(CURLOPT_FOLLOWLOCATION, 1L);
  set(CURLOPT_MAXREDIRS, kMaxRedirects);
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_CONNECTTIMEOUT_MS, s.connectTimeoutMs);
  set(CURLOPT_TIMEOUT_MS, s.totalTimeoutMs);
  set(CURLOPT_LOW_SPEED_LIMIT, s.lowSpeedBytesPerSec);
  set(CURLOPT_LOW_SPEED_TIME, s.lowSpeedTimeSec);
  set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(s.maxBytes));
  set(CURLOPT_WRITEFUNCTION, &WriteBody);
  set(CURLOPT_WRITEDATA, &transfer);
  if (!s.userAgent.empty()) set(CURLOPT_USERAGENT, s.userAgent.c_str());
  return rc;
}

// Curl reports every time-out as one code, so the phase comes from how far the
// transfer got. A reused connection has no connect time of its own, which is why
// "connected" means that the request went out, not that a connect was timed.
std::string DescribeTimeout(CURL* easy, const WebClient::Transfer& transfer) {
  const WebSettings& s = transfer.settings;
  curl_off_t pretransferUs = 0;
  curl_off_t totalUs = 0;
  long requestBytes = 0;
  Curl().curl_easy_getinfo(easy, CURLINFO_PRETRANSFER_TIME_T, &pretransferUs);
  Curl().curl_easy_getinfo(easy, CURLINFO_TOTAL_TIME_T, &totalUs);
  Curl().curl_easy_getinfo(easy, CURLINFO_REQUEST_SIZE, &requestBytes);
  const bool connected = requestBytes > 0 || pretransferUs > 0;
  const long elapsedMs = static_cast<long>(totalUs / 1000);
  const std::string prefix = "request to " + transfer.url + " timed out";
  if (!connected && s.connectTimeoutMs < s.totalTimeoutMs) {
    return prefix + " after " + std::to_string(s.connectTimeoutMs) + " ms while connecting";
  }
  // The low-speed watch is the only other clock that can end a transfer early.
  if (connected && s.lowSpeedTimeSec * 1000 < s.totalTimeoutMs && elapsedMs < s.totalTimeoutMs) {
    return prefix + ": less than " + std::to_string(s.lowSpeedBytesPerSec) + " bytes/s for " +
           std::to_string(s.lowSpeedTimeSec) + " s";
  }
  return prefix + " after " + std::to_string(s.totalTimeoutMs) + " ms";
}

std::string DescribeFault(CURL* easy, const WebClient::Transfer& transfer, CURLcode code) {
  const std::string& url = transfer.url;
  const std::string detail =
      transfer.errorBuffer[0] != '\0' ? transfer.errorBuffer : Curl().curl_easy_strerror(code);
  if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    return "response from " + url + " larger than " + std::to_string(transfer.settings.maxBytes) +
           " bytes";
  }
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
      return DescribeTimeout(easy, transfer);
    case CURLE_COULDNT_CONNECT: {
      long osErrno = 0;
      Curl().curl_easy_getinfo(easy, CURLINFO_OS_ERRNO, &osErrno);
      if (osErrno == ECONNREFUSED) return "cannot reach " + url + ": connection refused";
      return "cannot reach " + url + ": " + detail;
    }
    case CURLE_COULDNT_RESOLVE_HOST:
      return "cannot reach " + url + ": host name not found";
    case CURLE_UNSUPPORTED_PROTOCOL: {
      // Only a redirect gets here: our own check has already vetted the address.
      const char* target = nullptr;
      Curl().curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &target);
      return "redirect from " + url + " to " + (target ? target : "?") +
             " refused: only http and https are allowed";
    }
    case CURLE_TOO_MANY_REDIRECTS:
      return "too many redirects from " + url + " (more than " + std::to_string(kMaxRedirects) + ")";
    default:
      return "request to " + url + " failed: " + detail;
  }
}

}  // namespace

WebClient::WebClient(WebSettings settings) : settings_(settings) {}

WebClient::~WebClient() {
  for (auto& transfer : transfers_) {
    if (auto request = transfer->request.lock()) {
      request->error_ = "request to " + transfer->url + " cancelled: the web client shut down";
      request->done_ = true;
    }
    Curl().curl_multi_remove_handle(static_cast<CURLM*>(multi_), transfer->easy);
    Curl().curl_easy_cleanup(transfer->easy);
  }
  transfers_.clear();
  if (multi_) Curl().curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

std::shared_ptr<WebRequest> WebClient::Get(std::string url) { return Get(std::move(url), settings_.maxBytes); }

std::shared_ptr<WebRequest> WebClient::Get(std::string url, std::size_t maxBytes) {
  std::shared_ptr<WebRequest> request(new WebRequest(url));
  auto fail = [&](std::string error) {
    request->error_ = std::move(error);
    request->done_ = true;
    return request;
  };
  if (std::string fault = SchemeFault(url); !fault.empty()) return fail(std::move(fault));
  if (!multi_) {
    const CurlLibrary& curl = Curl();
    if (!curl.error.empty()) return fail("cannot start request to " + url + ": " + curl.error);
    multi_ = curl.curl_multi_init();
  }
  if (!multi_) return fail("cannot start request to " + url + ": libcurl is unavailable");

  auto transfer = std::make_unique<Transfer>();
  transfer->request = request;
  transfer->url = std::move(url);
  transfer->settings = settings_;
  transfer->settings.maxBytes = std::min(settings_.maxBytes, maxBytes);
  transfer->easy = Curl().curl_easy_init();
  if (!transfer->easy) return fail("cannot start request to " + transfer->url + ": out of memory");

  CURL* easy = transfer->easy;
  if (const CURLcode rc = SetOptions(*transfer); rc != CURLE_OK) {
    std::string error = "cannot start request to " + transfer->url + ": " + Curl().curl_easy_strerror(rc);
    Curl().curl_easy_cleanup(easy);
    return fail(std::move(error));
  }
  if (Curl().curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
    Curl().curl_easy_cleanup(easy);
    return fail("cannot start request to " + transfer->url + ": libcurl refused the transfer");
  }
  transfers_.push_back(std::move(transfer));
  return request;
}

void WebClient::Poll() {
  // An owner that let go of its request no longer wants the bytes.
  for (std::size_t i = transfers_.size(); i-- > 0;) {
    if (transfers_[i]->request.expired()) Remove(*transfers_[i]);
  }
  if (transfers_.empty()) return;

  auto* multi = static_cast<CURLM*>(multi_);
  int running = 0;
  Curl().curl_multi_perform(multi, &running);
  int queued = 0;
  while (CURLMsg* msg = Curl().curl_multi_info_read(multi, &queued)) {
    if (msg->msg != CURLMSG_DONE) continue;
    CURL* easy = msg->easy_handle;
    const CURLcode code = msg->data.result;
    Transfer* transfer = nullptr;
    Curl().curl_easy_getinfo(easy, CURLINFO_PRIVATE, &transfer);
    if (!transfer) continue;
    Finish(*transfer, code);
    Remove(*transfer);
  }
}

void WebClient::Finish(Transfer& transfer, int curlCode) {
  auto request = transfer.request.lock();
  if (!request) return;
  const auto code = static_cast<CURLcode>(curlCode);
  long status = 0;
  Curl().curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
  request->status_ = status;
  if (code != CURLE_OK) {
    request->error_ = DescribeFault(transfer.easy, transfer, code);
  } else if (status >= 400) {
    request->error_ = "HTTP " + std::to_string(status) + " from " + transfer.url;
  }
  // Kept on an HTTP error, where a server's error page helps when reading logs;
  // dropped when the transfer itself failed, as it is cut off somewhere.
  if (code == CURLE_OK) request->body_ = std::move(transfer.body);
  request->done_ = true;
}

void WebClient::Remove(Transfer& transfer) {
  Curl().curl_multi_remove_handle(static_cast<CURLM*>(multi_), transfer.easy);
  Curl().curl_easy_cleanup(transfer.easy);
  auto it = std::find_if(transfers_.begin(), transfers_.end(),
                         [&](const auto& owned) { return owned.get() == &transfer; });
  if (it != transfers_.end()) transfers_.erase(it);
}

}  // namespace engine
