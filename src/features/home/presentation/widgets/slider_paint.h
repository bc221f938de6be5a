#pragma once

#include "features/home/data/model/index_model.h"

#include <QRect>

class QPainter;

namespace tavora::widgets {
class CardPictures;
}

namespace tavora::home {

// Painting of the carousel: one slide (background, gradient, title, facts line, genre chips;
// the buttons are widgets of the carousel), the two chevron buttons and the dots.
void paintSliderSlide(QPainter& painter, const QRect& box, const Post& post, widgets::CardPictures& pictures);
void paintSliderChevron(QPainter& painter, const QRect& box, Qt::ArrowType direction);
void paintSliderDots(QPainter& painter, const QRect& box, int count, int current);

} // namespace tavora::home
