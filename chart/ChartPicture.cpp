#include "ChartPicture.h"

#include <QBuffer>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QImage>
#include <QSvgGenerator>

std::optional<PictureFormat> pictureFormat(const QString& fileName) {
    if (fileName.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
        return PictureFormat::Png;
    if (fileName.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive))
        return PictureFormat::Svg;
    return std::nullopt;
}

void paintChart(QChart& chart, QPainter& painter, const QRectF& target) {
    painter.setRenderHint(QPainter::Antialiasing);
    if (QGraphicsScene* scene = chart.scene()) {
        scene->render(&painter, target, chart.sceneBoundingRect());
        return;
    }
    QGraphicsScene scene;
    scene.addItem(&chart);
    chart.setGeometry(QRectF(QPointF(0, 0), target.size()));
    // Lay the chart out now: there is no event loop turn before the picture is taken. The
    // first pass gives the plot its size, which decides the axis labels; the second makes room
    // for those.
    chart.layout()->activate();
    chart.layout()->invalidate();
    chart.layout()->activate();
    scene.render(&painter, target, chart.sceneBoundingRect());
    scene.removeItem(&chart);
}

QByteArray chartPicture(QChart& chart, QSize size, PictureFormat format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QRectF target(QPointF(0, 0), size);
    if (format == PictureFormat::Svg) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        svg.setViewBox(target);
        svg.setTitle(chart.title());
        QPainter painter(&svg);
        paintChart(chart, painter, target);
        return bytes;
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        paintChart(chart, painter, target);
    }
    image.save(&buffer, "PNG");
    return bytes;
}
