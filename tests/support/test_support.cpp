#include "support/test_support.h"

namespace kv::test {

std::vector<uint8_t> Hex(const char* Text) {
    QByteArray b = QByteArray::fromHex(QByteArray(Text).replace(' ', "").replace('\n', ""));
    return std::vector<uint8_t>(b.begin(), b.end());
}

QString ToHex(const std::vector<uint8_t>& Bytes) {
    QByteArray b(reinterpret_cast<const char*>(Bytes.data()), static_cast<qsizetype>(Bytes.size()));
    return QString::fromLatin1(b.toHex(' '));
}

TMemoryStream HexStream(const char* Text) { return TMemoryStream(Hex(Text)); }

QString Fixture(const QString& Name) { return QString(KV_FIXTURES_DIR) + "/" + Name; }

} // namespace kv::test
