#pragma once

#include <QByteArray>
#include <QString>

// Checks a minisign signature: Ed25519 over the BLAKE2b-512 hash of the file ("ED"), made by the
// given public key, plus the signature over the trusted comment. The legacy form ("Ed", signed
// over the whole file) is refused. Pure: no network, no widgets.
namespace minisign {

struct Result
{
    bool ok = false;
    QString error;           // a readable reason when not ok
    QString trusted_comment; // when ok
};

// `public_key` is the key's base64 line (the second line of a minisign .pub file); a whole .pub
// file's text is accepted too. `signature_text` is the whole .minisig file.
Result verify_file(const QString &path, const QByteArray &signature_text, const QString &public_key);
Result verify_data(const QByteArray &data, const QByteArray &signature_text, const QString &public_key);

} // namespace minisign
