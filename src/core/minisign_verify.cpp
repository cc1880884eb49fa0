/*
 * Verifies minisign signatures with libsodium. verify_data and verify_file differ only in how they
 * produce the BLAKE2b-512 hash of the signed content, which they hand to verify as a callable.
 * verify decodes the public key and parses the four-line signature file. It refuses the legacy
 * form and a foreign key id before it asks for the hash, so a bad signature file fails without the
 * installer being read. It then checks the Ed25519 signature over the hash and the global
 * signature over the signature plus the trusted comment, and returns that comment on success;
 * every failure reason is translated in context "minisign".
 */
#include "core/minisign_verify.h"

#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <sodium.h>

namespace minisign {
namespace {

constexpr int kKeyIdBytes = 8;
// Decoded key layout: two algorithm bytes, eight key-id bytes, then the Ed25519 public key; the
// signature line has the same header followed by the Ed25519 signature.
constexpr qsizetype kPublicKeyBytes = 2 + kKeyIdBytes + crypto_sign_PUBLICKEYBYTES;
constexpr qsizetype kSignatureBytes = 2 + kKeyIdBytes + crypto_sign_BYTES;
// Caps the signature text at 64 KiB before it is split into lines.
constexpr qsizetype kMaxSignatureFile = 64 * 1024;

QString tr_reason(const char *text)
{
    return QCoreApplication::translate("minisign", text);
}

Result failure(const QString &reason)
{
    return Result{false, reason, {}};
}

// Strict base64: the decoded bytes must be exactly what the text encodes.
std::optional<QByteArray> decode(const QByteArray &text, qsizetype expected_size)
{
    // Invalid characters make the decode fail instead of being skipped, and the size check rejects
    // a well-formed text of the wrong length.
    const auto decoded = QByteArray::fromBase64Encoding(text.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != expected_size)
        return std::nullopt;
    return decoded.decoded;
}

std::optional<QByteArray> decode_public_key(const QString &key_text)
{
    // Either the bare base64 line or a whole .pub file (comment line, then the key).
    const QList<QByteArray> lines = key_text.toLatin1().trimmed().split('\n');
    const QByteArray line = lines.last().trimmed();
    auto key = decode(line, kPublicKeyBytes);
    // A key must carry "Ed", while a signature may carry "Ed" or "ED"; verify then accepts only
    // "ED".
    if (!key || !key->startsWith("Ed"))
        return std::nullopt;
    return key;
}

struct ParsedSignature
{
    QByteArray algorithm; // "Ed" or "ED"
    QByteArray key_id;
    QByteArray signature;
    QByteArray trusted_comment; // without the "trusted comment: " prefix
    QByteArray global_signature;
};

std::optional<ParsedSignature> parse_signature(const QByteArray &text)
{
    if (text.size() > kMaxSignatureFile)
        return std::nullopt;
    // Stripping a trailing '\r' lets CRLF files parse; trailing empty lines are dropped, and
    // exactly four lines must remain: the untrusted comment, the signature, the trusted comment
    // and the global signature.
    QList<QByteArray> lines = text.split('\n');
    for (auto &line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.size() != 4 || !lines[0].startsWith("untrusted comment:"))
        return std::nullopt;
    static const QByteArray trusted_prefix("trusted comment: ");
    if (!lines[2].startsWith(trusted_prefix))
        return std::nullopt;
    const auto signature = decode(lines[1], kSignatureBytes);
    const auto global = decode(lines[3], crypto_sign_BYTES);
    if (!signature || !global)
        return std::nullopt;
    ParsedSignature parsed;
    // Splits the decoded signature line into its header fields and the raw Ed25519 signature.
    parsed.algorithm = signature->left(2);
    if (parsed.algorithm != "Ed" && parsed.algorithm != "ED")
        return std::nullopt;
    parsed.key_id = signature->mid(2, kKeyIdBytes);
    parsed.signature = signature->mid(2 + kKeyIdBytes);
    parsed.trusted_comment = lines[2].mid(trusted_prefix.size());
    parsed.global_signature = *global;
    return parsed;
}

bool ed25519_ok(const QByteArray &signature, const unsigned char *message, unsigned long long length,
                const QByteArray &public_key)
{
    // crypto_sign_verify_detached returns 0 only when the signature is valid for this message
    // under this key.
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(signature.constData()), message, length,
                                       reinterpret_cast<const unsigned char *>(public_key.constData())) == 0;
}

// Checks the format, the key id, then the signature over the file's hash, then the trusted
// comment. `message_for` yields the file's BLAKE2b-512 hash.
template <typename MessageSource>
Result verify(const QByteArray &signature_text, const QString &public_key_text, MessageSource &&message_for)
{
    // sodium_init returns a negative value only on failure; it also returns successfully when
    // libsodium is already initialised, so calling it on every verification is harmless.
    if (sodium_init() < 0)
        return failure(tr_reason(QT_TRANSLATE_NOOP("minisign", "the signature library could not be started")));
    const auto key = decode_public_key(public_key_text);
    if (!key)
        return failure(
            tr_reason(QT_TRANSLATE_NOOP("minisign", "the publisher key is not a valid minisign public key")));
    const auto signature = parse_signature(signature_text);
    if (!signature)
        return failure(tr_reason(QT_TRANSLATE_NOOP("minisign", "the signature file is malformed")));
    // A legacy signature covers the file itself, so checking it would mean holding the whole
    // installer in memory; only the pre-hashed form is accepted.
    if (signature->algorithm != "ED")
        return failure(tr_reason(QT_TRANSLATE_NOOP(
            "minisign", "the signature is in the legacy minisign format; only pre-hashed signatures are accepted")));
    // Compared before any hashing, so a signature from another key is reported as such and the
    // file is never opened.
    if (signature->key_id != key->mid(2, kKeyIdBytes))
        return failure(tr_reason(QT_TRANSLATE_NOOP("minisign", "the signature was made with another key")));
    const QByteArray public_key = key->mid(2 + kKeyIdBytes);

    // The only place the callable is run, after every check that needs no file data has passed.
    const std::optional<QByteArray> signed_bytes = message_for();
    if (!signed_bytes)
        return failure(tr_reason(QT_TRANSLATE_NOOP("minisign", "the installer could not be read")));
    if (!ed25519_ok(signature->signature, reinterpret_cast<const unsigned char *>(signed_bytes->constData()),
                    static_cast<unsigned long long>(signed_bytes->size()), public_key))
        return failure(tr_reason(QT_TRANSLATE_NOOP("minisign", "the signature does not match the installer")));

    // The global signature covers the raw signature bytes followed by the trusted comment as it
    // stands after the prefix, which binds that comment to this particular signature.
    const QByteArray global_message = signature->signature + signature->trusted_comment;
    if (!ed25519_ok(signature->global_signature, reinterpret_cast<const unsigned char *>(global_message.constData()),
                    static_cast<unsigned long long>(global_message.size()), public_key))
        return failure(tr_reason(QT_TRANSLATE_NOOP("minisign", "the trusted comment signature does not match")));
    return Result{true, {}, QString::fromUtf8(signature->trusted_comment)};
}

QByteArray blake2b_512(const QByteArray &data)
{
    // BLAKE2b with the maximum output length and no key, which is the hash the pre-hashed form
    // signs.
    QByteArray hash(crypto_generichash_BYTES_MAX, Qt::Uninitialized);
    crypto_generichash(reinterpret_cast<unsigned char *>(hash.data()), hash.size(),
                       reinterpret_cast<const unsigned char *>(data.constData()),
                       static_cast<unsigned long long>(data.size()), nullptr, 0);
    return hash;
}

} // namespace

Result verify_data(const QByteArray &data, const QByteArray &signature_text, const QString &public_key)
{
    return verify(signature_text, public_key, [&]() -> std::optional<QByteArray> { return blake2b_512(data); });
}

Result verify_file(const QString &path, const QByteArray &signature_text, const QString &public_key)
{
    return verify(signature_text, public_key, [&]() -> std::optional<QByteArray> {
        QFile file(path);
        // An unopenable file, like a read error further down, surfaces as "the installer could not
        // be read".
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        // Hashed as a stream, so a large installer is never held in memory.
        crypto_generichash_state state;
        crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES_MAX);
        QByteArray chunk;
        // read() returns an empty array both at end of file and on error, so the error check after
        // the loop tells the two apart.
        while (!(chunk = file.read(64 * 1024)).isEmpty())
            crypto_generichash_update(&state, reinterpret_cast<const unsigned char *>(chunk.constData()),
                                      static_cast<unsigned long long>(chunk.size()));
        if (file.error() != QFileDevice::NoError)
            return std::nullopt;
        QByteArray hash(crypto_generichash_BYTES_MAX, Qt::Uninitialized);
        crypto_generichash_final(&state, reinterpret_cast<unsigned char *>(hash.data()), hash.size());
        return hash;
    });
}

} // namespace minisign
