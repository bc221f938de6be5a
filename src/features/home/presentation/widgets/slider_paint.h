#pragma once

#include "features/home/data/model/index_model.h"

#include <QRect>

class CardPictures;
class QPainter;

// Painting of the carousel: one slide (background, gradient, title, facts line, genre chips;
// the buttons are widgets of the carousel), the two chevron buttons and the dots.
void paintSliderSlide(QPainter& painter, const QRect& box, const Post& post, CardPictures& pictures);
void paintSliderChevron(QPainter& painter, const QRect& box, Qt::ArrowType direction);
void paintSliderDots(QPainter& painter, const QRect& box, int count, int current);
