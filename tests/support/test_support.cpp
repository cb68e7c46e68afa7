#include "support/test_support.h"

#include <QFile>
#include <gtest/gtest.h>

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

void WriteBytes(const QString& Path, const QByteArray& Bytes) {
    QFile f(Path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << Path.toStdString();
    ASSERT_EQ(f.write(Bytes), Bytes.size());
}

TMessageCapture::TMessageCapture() {
    auto m = std::make_unique<THeadlessMessages>();
    Messages = m.get();
    SetMessageService(std::move(m));
}

TMessageCapture::~TMessageCapture() { SetMessageService(nullptr); }

QImage BlankImage(int W, int H) {
    QImage img(W, H, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

void SavePicture(const QImage& Img, const QString& Name) {
    QByteArray dir = qgetenv("KV_SAVE_PICTURES");
    if (!dir.isEmpty()) Img.save(QString::fromLocal8Bit(dir) + "/" + Name + ".png");
}

int CountColor(const QImage& Img, QRgb C, QRect Area) {
    int n = 0;
    for (int y = Area.top(); y <= Area.bottom(); ++y)
        for (int x = Area.left(); x <= Area.right(); ++x) n += Img.pixel(x, y) == C;
    return n;
}

} // namespace kv::test
