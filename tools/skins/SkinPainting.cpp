/*
 * Provides the canvas, the painter set-up and the shape helpers the skin pictures are drawn with,
 * and the step that saves each finished picture. Canvases start fully transparent in premultiplied
 * ARGB. A picture with several states is a strip of equal frames laid left to right, and each
 * frame is drawn in its own local coordinates. Saving creates any missing subfolders and then
 * writes the picture as a PNG.
 */
#include "SkinPainting.h"

#include <QDir>
#include <QFileInfo>
#include <QLinearGradient>

#include "PngWriter.h"

namespace skins {

QImage NewImage(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void Prepare(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::TextAntialiasing);
}

QImage Strip(int width, int height, int states,
             const std::function<void(QPainter&, const QRectF&, int)>& draw) {
    // The strip is states frames wide. For example, width 20 with 4 states gives an 80 × 20 image,
    // with state 2 starting at x 40.
    QImage image = NewImage(width * states, height);
    QPainter painter(&image);
    Prepare(painter);
    for (int state = 0; state < states; ++state) {
        // Each frame saves the painter state, moves the origin to its frame and clips to it, so
        // draw works in 0..width coordinates and cannot paint into the frames beside it. restore
        // then clears the pen, brush and clip before the next frame.
        painter.save();
        painter.translate(width * state, 0);
        painter.setClipRect(QRect(0, 0, width, height));
        draw(painter, QRectF(0, 0, width, height), state);
        painter.restore();
    }
    return image;
}

void GradientPanel(QPainter& painter, const QRectF& rect, qreal radius, const QColor& top,
                   const QColor& bottom, const QColor& outline, qreal outlineWidth) {
    painter.save();
    QLinearGradient fill(rect.topLeft(), rect.bottomLeft());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    // Moving the edges in by half the pen width keeps the whole outline stroke inside rect. With
    // no valid outline colour there is no pen and no inset.
    const qreal inset = outline.isValid() ? outlineWidth / 2 : 0;
    painter.setPen(outline.isValid() ? QPen(outline, outlineWidth) : Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), radius, radius);
    painter.restore();
}

void Glow(QPainter& painter, const QPainterPath& shape, const QColor& colour, int spread) {
    painter.save();
    painter.setBrush(Qt::NoBrush);
    for (int i = spread; i >= 1; --i) {
        QColor ring = colour;
        // The widest ring, drawn first, is the faintest, and narrower, stronger rings are drawn
        // over it. For spread 2: i = 2 gives (1 - 2/3) / 2 × 2.2 ≈ 0.37 of the alpha, and i = 1
        // gives (1 - 1/3) / 2 × 2.2 ≈ 0.73.
        ring.setAlphaF(colour.alphaF() * (1.0 - qreal(i) / (spread + 1)) / spread * 2.2);
        // The pen is 2i wide and centred on the path, so ring i reaches i pixels to each side of
        // the shape's edge.
        painter.setPen(QPen(ring, i * 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(shape);
    }
    painter.restore();
}

QColor WithAlpha(QColor colour, int alpha) {
    colour.setAlpha(alpha);
    return colour;
}

bool SavePicture(const QImage& image, const QString& folder, const QString& name) {
    QString relative = name;
    // Names in the table use backslashes, such as icon\tab_home.png, and this turns them into
    // subfolders under folder.
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString path = QDir(folder).filePath(relative);
    // mkpath creates every missing folder on the way to the file. If it fails, nothing is written.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        return false;
    }
    return WriteFastPng(image, path);
}

}  // namespace skins
