#include "views/peliskui/SkinImage.h"

#include <png.h>

#include <QtWidgets/qdrawutil.h>
#include <QFileInfo>
#include <QHash>
#include <QMargins>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "views/peliskui/Manager.h"

namespace PeliskUI {

namespace {

QHash<QString, QPixmap>& Cache() {
    static QHash<QString, QPixmap> cache;
    return cache;
}

// Larger pictures are refused rather than allocated: no skin picture comes near.
constexpr png_uint_32 kMaxSide = 8192;

// A skin file decoded by libpng: `isPng` when the file starts as a PNG does (libpng then has
// the last word: a damaged one is not handed to another reader), and the picture when it
// could be decoded.
struct Decoded {
    bool isPng = false;
    QImage image;
};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Decodes a PNG file with libpng into ARGB32 with straight alpha, or RGB32 for a picture
// without alpha. The skin's large pictures are decoded on the way to the first window, and this
// takes about half the time of Qt's image reader, which also looks through its format plugins
// on first use. It uses nothing of Qt but QImage's pixel buffer, no QObject, so it may run on
// another thread before the application object exists (Qt takes the first thread that makes a
// QObject for its main thread).
Decoded DecodePng(const std::string& path) {
    Decoded result;
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        return result;
    }
    png_byte signature[8] = {};
    result.isPng = std::fread(signature, 1, sizeof signature, file.get()) == sizeof signature &&
                   png_sig_cmp(signature, 0, sizeof signature) == 0;
    std::rewind(file.get());
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!result.isPng || !png_image_begin_read_from_stdio(&image, file.get())) {
        return result;
    }
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide ||
        image.height > kMaxSide) {
        png_image_free(&image);
        return result;
    }
    const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    // Opaque pictures get an alpha of 255, as RGB32 wants.
    image.format = PNG_FORMAT_BGRA;
    QImage decoded(int(image.width), int(image.height),
                   alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (decoded.isNull() ||
        !png_image_finish_read(&image, nullptr, decoded.bits(), decoded.bytesPerLine(), nullptr)) {
        png_image_free(&image);
        return result;
    }
    result.image = std::move(decoded);
    return result;
}

// B, G, R, A bytes make an ARGB32 pixel only on little-endian machines.
constexpr bool kBgraIsArgb32 = Q_BYTE_ORDER == Q_LITTLE_ENDIAN;

}  // namespace

QString SkinImage::PathOf(const QString& name) {
    QString relative = name;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (relative.startsWith(QLatin1Char('/'))) {
        relative.remove(0, 1);
    }
    return Manager::SkinFolder() + relative;
}

namespace {

// Pictures being decoded ahead (SkinImage::Preload), by path. Touched on the UI thread only;
// the decoding thread only fulfils the promises it was handed.
std::map<QString, std::shared_future<Decoded>>& Preloads() {
    static std::map<QString, std::shared_future<Decoded>> preloads;
    return preloads;
}

// The thread decoding ahead; joined before a second one starts and when the program ends.
struct PreloadThread {
    std::thread thread;
    ~PreloadThread() { Join(); }
    void Join() {
        if (thread.joinable()) {
            thread.join();
        }
    }
};
PreloadThread& Decoder() {
    static PreloadThread decoder;
    return decoder;
}

// The picture of `path` decoded ahead (waiting for it if need be), or nothing when it was not
// preloaded.
std::optional<Decoded> TakePreloaded(const QString& path) {
    auto& preloads = Preloads();
    const auto found = preloads.find(path);
    if (found == preloads.end()) {
        return std::nullopt;
    }
    Decoded decoded = found->second.get();
    preloads.erase(found);
    return decoded;
}

}  // namespace

void SkinImage::Preload(const QStringList& names) {
    if (!kBgraIsArgb32) {
        return;
    }
    std::vector<std::pair<std::string, std::promise<Decoded>>> work;
    for (const QString& name : names) {
        const QString path = PathOf(name);
        if (name.isEmpty() || Cache().contains(path) || Preloads().count(path) != 0) {
            continue;
        }
        work.emplace_back(path.toLocal8Bit().toStdString(), std::promise<Decoded>());
        Preloads().emplace(path, work.back().second.get_future().share());
    }
    if (work.empty()) {
        return;
    }
    Decoder().Join();
    Decoder().thread = std::thread([work = std::move(work)]() mutable {
        for (auto& [path, promise] : work) {
            promise.set_value(DecodePng(path));
        }
    });
}

QPixmap SkinImage::LoadPixmap(const QString& name) {
    if (name.isEmpty()) {
        return {};
    }
    const QString path = PathOf(name);
    auto& cache = Cache();
    if (auto found = cache.find(path); found != cache.end()) {
        return *found;
    }
    QPixmap pixmap;
    if (QFileInfo(path).isFile()) {
        std::optional<Decoded> preloaded = TakePreloaded(path);
        Decoded decoded = preloaded       ? std::move(*preloaded)
                          : kBgraIsArgb32 ? DecodePng(path.toLocal8Bit().toStdString())
                                          : Decoded{};
        if (decoded.image.format() == QImage::Format_ARGB32) {
            // As the painting wants it.
            decoded.image.convertTo(QImage::Format_ARGB32_Premultiplied);
        }
        if (!decoded.image.isNull()) {
            pixmap = QPixmap::fromImage(std::move(decoded.image));
        } else if (!decoded.isPng || !kBgraIsArgb32) {
            pixmap.load(path);  // another format: Qt's readers decide
        }
    }
    cache.insert(path, pixmap);
    return pixmap;
}

void SkinImage::ClearCache() {
    Cache().clear();
    Preloads().clear();
}

bool SkinImage::Load(const QString& name, int states) {
    m_name = name;
    m_states = std::max(1, states);
    m_pixmap = LoadPixmap(name);
    if (!m_pixmap.isNull() && m_pixmap.width() < m_states) {
        m_pixmap = QPixmap();  // too narrow to hold its frames: treat as unreadable
    }
    return !m_pixmap.isNull();
}

void SkinImage::Clear() {
    m_pixmap = QPixmap();
    m_name.clear();
    m_states = 1;
}

QSize SkinImage::FrameSize() const {
    if (m_pixmap.isNull()) {
        return {};
    }
    return {m_pixmap.width() / m_states, m_pixmap.height()};
}

QPixmap SkinImage::Frame(int state) const {
    if (m_pixmap.isNull()) {
        return {};
    }
    const QSize size = FrameSize();
    const int index = std::clamp(state, 0, m_states - 1);
    return m_pixmap.copy(index * size.width(), 0, size.width(), size.height());
}

void SkinImage::Draw(QPainter& painter, const QRect& target, int state, Fit fit, int margin) const {
    if (m_pixmap.isNull() || target.isEmpty()) {
        return;
    }
    const QSize size = FrameSize();
    const int index = std::clamp(state, 0, m_states - 1);
    const QRect source(index * size.width(), 0, size.width(), size.height());
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (target.size() == size) {
        painter.drawPixmap(target, m_pixmap, source);
    } else if (fit == Fit::Stretch) {
        painter.drawPixmap(target, m_pixmap, source);
    } else if (fit == Fit::Center) {
        QSize shown = size;
        if (shown.width() > target.width() || shown.height() > target.height()) {
            shown.scale(target.size(), Qt::KeepAspectRatio);
        }
        QRect place(QPoint(0, 0), shown);
        place.moveCenter(target.center());
        painter.drawPixmap(place, m_pixmap, source);
    } else {
        int m = margin >= 0 ? margin : std::min(size.width(), size.height()) / 2 - 1;
        m = std::clamp(m, 0, std::min(size.width(), size.height()) / 2);
        // The corners may not be larger than half the target either.
        const int t = std::min(m, std::min(target.width(), target.height()) / 2);
        qDrawBorderPixmap(&painter, target, QMargins(t, t, t, t), m_pixmap, source,
                          QMargins(m, m, m, m));
    }
    painter.restore();
}

}  // namespace PeliskUI
