/*
 * Makes a key and a self-signed certificate with OpenSSL, and runs the server side of TLS sessions
 * behind void pointers, so the header needs no OpenSSL type. The constructor builds and signs the
 * certificate, writes key and certificate as PEM files and loads both into the context from which
 * accept makes each session. A session then serves read, write and pending until close frees it;
 * the socket stays the caller's to close.
 */
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <string>

#include "support/loopback_http_server.h"

namespace testsupport {

namespace {

struct FreeKey {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct FreeCert {
  void operator()(X509* c) const { X509_free(c); }
};

// The certificate stands as both issuer and subject, since it signs itself. X509_add_ext stores a
// copy, so the extension is freed here.
void addExtension(X509* p_cert, int p_nid, const char* p_value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, p_cert, p_cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, p_nid, p_value);
  if (!ext) throw std::runtime_error("loopback TLS: bad certificate extension");
  X509_add_ext(p_cert, ext, -1);
  X509_EXTENSION_free(ext);
}

// Writes the key when one is given, otherwise the certificate. No cipher is passed, so the key is
// stored unencrypted.
void writePem(const std::string& p_path, EVP_PKEY* p_key, X509* p_cert) {
  FILE* f = std::fopen(p_path.c_str(), "w");
  if (!f) throw std::runtime_error("loopback TLS: cannot write " + p_path);
  const bool ok = p_key ? PEM_write_PrivateKey(f, p_key, nullptr, nullptr, 0, nullptr, nullptr) == 1
                        : PEM_write_X509(f, p_cert) == 1;
  std::fclose(f);
  if (!ok) throw std::runtime_error("loopback TLS: cannot write " + p_path);
}

}  // namespace

LoopbackTls::LoopbackTls(const std::string& p_folder) {
  // A P-256 key: made in a millisecond, where an RSA key would slow every test down.
  std::unique_ptr<EVP_PKEY, FreeKey> key(EVP_EC_gen("P-256"));
  std::unique_ptr<X509, FreeCert> cert(X509_new());
  if (!key || !cert) throw std::runtime_error("loopback TLS: cannot make a key");
  // Versions count from 0, so 2 means X.509 v3, the one that allows extensions.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), long(std::time(nullptr)) & 0x7fffffff);
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
  X509_set_pubkey(cert.get(), key.get());
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                             -1, 0);
  X509_set_issuer_name(cert.get(), name);
  addExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE");
  addExtension(cert.get(), NID_subject_alt_name, "IP:127.0.0.1");
  addExtension(cert.get(), NID_subject_key_identifier, "hash");
  // The signature covers all the fields and extensions, so it has to come after the last of them.
  if (X509_sign(cert.get(), key.get(), EVP_sha256()) == 0) throw std::runtime_error("loopback TLS: cannot sign");
  certificate_ = p_folder + "/loopback-cert.pem";
  writePem(p_folder + "/loopback-key.pem", key.get(), nullptr);
  writePem(certificate_, nullptr, cert.get());

  SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
  if (!ctx) throw std::runtime_error("loopback TLS: no context");
  // The context takes its own references, so the smart pointers can release theirs when the
  // constructor ends.
  SSL_CTX_use_certificate(ctx, cert.get());
  SSL_CTX_use_PrivateKey(ctx, key.get());
  context_ = ctx;
}

LoopbackTls::~LoopbackTls() { SSL_CTX_free(static_cast<SSL_CTX*>(context_)); }

void* LoopbackTls::accept(int p_fd) {
  // A client that stalls in the handshake must not hold the server's thread for ever.
  timeval t{5, 0};
  ::setsockopt(p_fd, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t);
  SSL* ssl = SSL_new(static_cast<SSL_CTX*>(context_));
  SSL_set_fd(ssl, p_fd);
  if (SSL_accept(ssl) != 1) {
    // Errors stay in the thread's OpenSSL queue, where a later session could take them for its
    // own.
    ERR_clear_error();
    SSL_free(ssl);
    return nullptr;
  }
  return ssl;
}

long LoopbackTls::read(void* p_session, char* p_buffer, size_t p_size) {
  return SSL_read(static_cast<SSL*>(p_session), p_buffer, int(p_size));
}

long LoopbackTls::write(void* p_session, const char* p_data, size_t p_size) {
  return SSL_write(static_cast<SSL*>(p_session), p_data, int(p_size));
}

bool LoopbackTls::pending(void* p_session) { return SSL_pending(static_cast<SSL*>(p_session)) > 0; }

void LoopbackTls::close(void* p_session) {
  SSL* ssl = static_cast<SSL*>(p_session);
  // Sends the closing alert once, without waiting for the client's.
  SSL_shutdown(ssl);
  SSL_free(ssl);
}

}  // namespace testsupport
