/*
 * Builds the form's widgets once, top to bottom in a single column, and afterwards changes nothing
 * but their look and width. Taps leave through the three callback members, which each handler
 * reads at the moment of the tap, so the owner may set or replace them after construction. State
 * comes back in through setFilm, setSending and setFormWidth. A tap on a type button recolours
 * nothing by itself: the owner has to answer onSelectType with setFilm.
 */
#include "features/profile/presentation/widgets/request_form.h"

#include "widgets/common.h"
#include "widgets/input_widget/input_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace tavora::style;
using namespace tavora::widgets;

namespace tavora::profile {

namespace {

constexpr int buttonHeight = 45;
constexpr int typeGap = 12;
constexpr int fieldGap = 12;
constexpr int backSize = 40;
// The arrow points the way the text reads (to the left, right to left).
const QString forwardArrow = QStringLiteral("assets/images/svg/arrow-forward.svg");

} // namespace

RequestForm::RequestForm(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    auto* question = new QLabel(QStringLiteral("درخواست فیلم داری یا سریال؟"), this);
    question->setFont(bold16Style());
    question->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::yellow0A.name()));
    header->addWidget(question);
    // Takes the spare width, so the question and the arrow sit at opposite ends of the row.
    header->addStretch(1);
    m_back = button({.color = AppColors::transparent,
                     .onTap =
                         [this] {
                             // Calling an empty std::function throws, so until the owner sets the
                             // callback a tap does nothing.
                             if (onBack)
                                 onBack();
                         },
                     .height = backSize,
                     .width = backSize,
                     .icWidth = 26,
                     .iconColor = AppColors::white,
                     .iconPath = forwardArrow},
                    this);
    m_back->setObjectName(QStringLiteral("formBackButton"));
    m_back->setToolTip(QStringLiteral("بازگشت"));
    header->addWidget(m_back);
    column->addLayout(header);
    column->addWidget(line(AppColors::grey, 0));

    auto* types = new QHBoxLayout;
    types->setSpacing(typeGap);
    m_film = button({.color = AppColors::grey,
                     .onTap =
                         [this] {
                             // True stands for the film and false for the series, the same meaning
                             // as the argument of setFilm.
                             if (onSelectType)
                                 onSelectType(true);
                         },
                     .text = QStringLiteral("فیلم"),
                     .height = buttonHeight,
                     .width = 100},
                    this);
    m_film->setObjectName(QStringLiteral("filmButton"));
    m_series = button({.color = AppColors::grey,
                       .onTap =
                           [this] {
                               if (onSelectType)
                                   onSelectType(false);
                           },
                       .text = QStringLiteral("سریال"),
                       .height = buttonHeight,
                       .width = 100},
                      this);
    m_series->setObjectName(QStringLiteral("seriesButton"));
    types->addWidget(m_film);
    types->addWidget(m_series);
    types->addStretch(1);
    column->addLayout(types);
    column->addSpacing(fieldGap * 2);

    auto input = [this](const QString& hint, const char* name) {
        InputBox* box = InputWidget::input({.hint = hint, .fillColor = AppColors::black22}, this);
        box->setObjectName(QString::fromLatin1(name));
        return box;
    };
    m_nameEn = input(QStringLiteral("اسم به انگلیسی"), "nameEnInput");
    m_nameFa = input(QStringLiteral("اسم به فارسی"), "nameFaInput");
    m_year = input(QStringLiteral("سال انتشار"), "yearInput");
    for (InputBox* box : {m_nameEn, m_nameFa, m_year}) {
        column->addWidget(box);
        column->addSpacing(fieldGap);
    }
    // The loop already left 12 under the year input; with this the send button stands 24 below it,
    // as far as the inputs stand below the type buttons.
    column->addSpacing(fieldGap);

    m_send = button({.color = AppColors::yellow0A,
                     .onTap =
                         [this] {
                             if (onSend)
                                 onSend();
                         },
                     .text = QStringLiteral("ارسال درخواست"),
                     .height = buttonHeight,
                     .width = 200},
                    this);
    m_send->setObjectName(QStringLiteral("sendButton"));
    column->addWidget(m_send);
    // Absorbs spare height, so the rows stay together at the top when the form is taller than its
    // content.
    column->addStretch(1);
    // The form starts with the series marked. Both type buttons must exist by now, and the owner
    // is not told, since setFilm does not call onSelectType.
    setFilm(false);
}

// Sets both buttons on each call, so exactly one is yellow. The "selected" property carries the
// same choice in readable form. Because no callback runs here, the owner can call this from its
// onSelectType handler without a loop.
void RequestForm::setFilm(bool film)
{
    m_film->setColor(film ? AppColors::yellow0A : AppColors::grey);
    m_series->setColor(film ? AppColors::grey : AppColors::yellow0A);
    m_film->setProperty("selected", film);
    m_series->setProperty("selected", !film);
}

// The form keeps no flag of its own: the spinner stays until the owner passes false, so a failed
// request has to end with that call too.
void RequestForm::setSending(bool sending)
{
    m_send->setLoading(sending);
}

void RequestForm::setFormWidth(int width)
{
    setFixedWidth(width);
    // A width of 400 gives (400 - 12) / 2 = 194 for each type button, and 194 + 12 + 194 fills the
    // row. An odd 401 also gives 194, the spare pixel going to the stretch. The lower bound of 1
    // keeps a very narrow form from producing a zero or negative width.
    const int typeWidth = qMax(1, (width - typeGap) / 2);
    m_film->setFixedWidth(typeWidth);
    m_series->setFixedWidth(typeWidth);
    m_send->setFixedWidth(qMax(1, width));
}

} // namespace tavora::profile
