// Skin pictures decoded by the control layer's own PNG path (and ahead, on a thread of their
// own) give exactly the pixels Qt's image reader gives; files that are not PNGs still load
// through Qt's readers, and damaged files load as nothing, without a crash.
#include <gtest/gtest.h>
#include <zlib.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QtEndian>
#include <vector>

#include "support/TempHome.h"
#include "views/peliskui/Manager.h"
#include "views/peliskui/SkinImage.h"

using namespace PeliskUI;

namespace {

// What Qt's own reader makes of a file, in the layout the window paints with.
QImage QtDecoded(const QString& path) {
    return QImage(path).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage Painted(const QPixmap& pixmap) {
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// A picture with every kind of pixel the skin has: opaque, see-through and half-transparent
// colours, in a gradient so that no two rows are alike.
QImage Sample(bool withAlpha) {
    QImage image(37, 23, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = withAlpha ? (x * 7 + y * 11) % 256 : 255;
            image.setPixel(x, y, qRgba(x * 6, y * 11, (x * y) % 256, alpha));
        }
    }
    return image;
}

class SkinDecoding : public testing::Test {
  protected:
    void SetUp() override {
        m_folder = QString::fromStdString(testing_support::MakeTempFolder("skin-decode")) + "/";
        Manager::SetSkinFolder(m_folder);
    }
    void TearDown() override { Manager::SetSkinFolder(QString()); }

    QString Path(const char* name) const { return m_folder + QString::fromLatin1(name); }
    void WriteBytes(const char* name, const QByteArray& bytes) const {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    QByteArray ReadBytes(const char* name) const {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString m_folder;
};

}  // namespace

// The skin beside the test program: every picture, opaque (three channels) or not.
TEST(SkinPictures, DecodeToTheSamePixelsAsQtsReader) {
    const QDir skin(Manager::SkinFolder());
    const QStringList names = {"background.png",   "device/img_mouse.png", "img_button.png",
                               "btn_checkbox.png", "icon/tab_home.png",    "img_switch_btn_on.png",
                               "bk_keyconfig.png", "img_key_bkg.png"};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QImage expected = QtDecoded(skin.filePath(name));
        ASSERT_FALSE(expected.isNull());
        SkinImage::ClearCache();
        EXPECT_EQ(Painted(SkinImage::LoadPixmap(name)), expected);
    }
}

TEST_F(SkinDecoding, EveryKindOfPngGivesQtsPixels) {
    const struct {
        const char* name;
        QImage image;
    } cases[] = {
        {"rgba.png", Sample(true)},
        {"rgb.png", Sample(false).convertToFormat(QImage::Format_RGB32)},
        {"grey.png", Sample(false).convertToFormat(QImage::Format_Grayscale8)},
        {"palette.png", Sample(false).convertToFormat(QImage::Format_Indexed8)},
        {"palette-alpha.png", Sample(true).convertToFormat(QImage::Format_Indexed8)},
        {"mono.png", Sample(false).convertToFormat(QImage::Format_Mono)},
    };
    for (const auto& [name, image] : cases) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(image.save(Path(name), "PNG"));  // Qt's writer: filtered rows
        const QImage expected = QtDecoded(Path(name));
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(Painted(SkinImage::LoadPixmap(QString::fromLatin1(name))), expected);
    }
}

// A picture in another format under a .png name is still read, by Qt's readers.
TEST_F(SkinDecoding, OtherFormatsFallBackToQtsReaders) {
    for (const char* format : {"BMP", "PPM"}) {
        SCOPED_TRACE(format);
        SkinImage::ClearCache();
        ASSERT_TRUE(Sample(false).save(Path("other.png"), format));
        const QPixmap loaded = SkinImage::LoadPixmap(QStringLiteral("other.png"));
        ASSERT_FALSE(loaded.isNull());
        EXPECT_EQ(Painted(loaded), QtDecoded(Path("other.png")));
    }
}

TEST_F(SkinDecoding, DamagedFilesLoadAsNothing) {
    ASSERT_TRUE(Sample(true).save(Path("good.png"), "PNG"));
    const QByteArray good = ReadBytes("good.png");
    ASSERT_GT(good.size(), 100);
    // An IHDR of 100000 x 100000 pixels with its checksum, then nothing.
    QByteArray huge = good.left(33);
    qToBigEndian<quint32>(100000, huge.data() + 16);
    qToBigEndian<quint32>(100000, huge.data() + 20);
    // (The checksum is left wrong on purpose for one case and made right for the other.)
    QByteArray hugeChecked = huge;
    const QByteArray chunk = hugeChecked.mid(12, 17);  // "IHDR" and its 13 bytes
    qToBigEndian<quint32>(
        quint32(crc32(0, reinterpret_cast<const Bytef*>(chunk.constData()), uInt(chunk.size()))),
        hugeChecked.data() + 29);
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty.png", QByteArray()},
        {"signature-only.png", good.left(8)},
        {"truncated.png", good.left(good.size() / 2)},
        {"noise.png", QByteArray(4096, '\x5A')},
        {"huge-bad-crc.png", huge},
        {"huge.png", hugeChecked},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        WriteBytes(name, bytes);
        EXPECT_TRUE(SkinImage::LoadPixmap(QString::fromLatin1(name)).isNull());
        SkinImage image;
        EXPECT_FALSE(image.Load(QString::fromLatin1(name), 4));
    }
}

// Pictures decoded ahead are the same as those decoded when first needed; a missing or damaged
// one preloaded is still nothing, and forgetting the cache meanwhile loses nothing.
TEST_F(SkinDecoding, PreloadedPicturesAreTheSame) {
    ASSERT_TRUE(Sample(true).save(Path("a.png"), "PNG"));
    ASSERT_TRUE(Sample(false).save(Path("b.png"), "PNG"));
    WriteBytes("bad.png", QByteArray("not a picture"));
    const QImage a = QtDecoded(Path("a.png"));
    const QImage b = QtDecoded(Path("b.png"));

    SkinImage::Preload({"a.png", "missing.png", "bad.png", "b.png", "a.png"});
    EXPECT_EQ(Painted(SkinImage::LoadPixmap(QStringLiteral("b.png"))), b);
    EXPECT_EQ(Painted(SkinImage::LoadPixmap(QStringLiteral("a.png"))), a);
    EXPECT_TRUE(SkinImage::LoadPixmap(QStringLiteral("missing.png")).isNull());
    EXPECT_TRUE(SkinImage::LoadPixmap(QStringLiteral("bad.png")).isNull());

    // Already loaded: nothing to do. Then forgotten while being decoded again.
    SkinImage::Preload({"a.png"});
    SkinImage::ClearCache();
    SkinImage::Preload({"a.png", "b.png"});
    SkinImage::ClearCache();
    EXPECT_EQ(Painted(SkinImage::LoadPixmap(QStringLiteral("a.png"))), a);
    EXPECT_EQ(Painted(SkinImage::LoadPixmap(QStringLiteral("b.png"))), b);
}
