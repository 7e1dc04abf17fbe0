#pragma once
// A chart as a picture: painted on any device, or encoded as PNG or SVG.

#include <QByteArray>
#include <QChart>
#include <QPainter>
#include <QSize>
#include <QString>
#include <optional>

enum class PictureFormat { Png, Svg };

// By the file name's extension (.png, .svg, any case); nullopt for anything else.
std::optional<PictureFormat> pictureFormat(const QString& fileName);

// Paints the chart into target at target's size. A chart that lives in a view is painted as
// the view shows it, zoom included.
void paintChart(QChart& chart, QPainter& painter, const QRectF& target);

QByteArray chartPicture(QChart& chart, QSize size, PictureFormat format);
