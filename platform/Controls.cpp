/*
 * Implements a set of twips-sized controls on top of Qt widgets: an image, a timer, a toolbar, a
 * status bar, menu items, a grid, a text box, a file dialog, and label and button factories.
 * Positions and sizes given in twips pass through px() on their way to Qt. The user handlers wired
 * here (image clicks, timer ticks, toolbar buttons, menu actions, push buttons) run inside
 * Boundary, which reports run-time errors. Timer works with ModalScope: a tick that falls due
 * while a modal scope is open, or while its own handler runs, is held and delivered once every
 * scope has closed. Grid counts rows from 0, keeping its fixed rows in the horizontal header, and
 * keeps its current row and column in step with the view's current index.
 */
#include "Controls.h"

#include "Platform.h"
#include "Runtime.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyleHints>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <limits>

namespace vb {

void SetTwips(QWidget* w, int left, int top, int width, int height)
{
    // Each of the four values goes through px on its own.
    w->setGeometry(px(left), px(top), px(width), px(height));
}

// ---- Image -------------------------------------------------------------------

Image::Image(QWidget* parent) : QWidget(parent)
{
    // The widget does not promise to cover every pixel: with no border and no picture, paintEvent
    // draws nothing.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void Image::setPicture(StdPicture picture)
{
    picture_ = std::move(picture);
    // Unstretched, the widget takes the picture's own size; stretched, it keeps its geometry and
    // the picture is scaled into it.
    if (!stretch_ && picture_)
        resize(picture_->size());
    update();
}

void Image::setStretch(bool stretch)
{
    stretch_ = stretch;
    // Turning stretch off snaps back to the picture's size; turning it on leaves the current size
    // alone.
    if (!stretch_ && picture_)
        resize(picture_->size());
    update();
}

void Image::setBorder(bool border)
{
    border_ = border;
    update();
}

void Image::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QRect area = rect();
    if (border_) {
        p.setPen(Qt::black);
        // A 1-pixel pen draws one pixel past the rect, so a 100x50 widget is outlined from (0,0)
        // to (99,49), and the picture then gets the 98x48 area inside the outline, starting at
        // (1,1).
        p.drawRect(area.adjusted(0, 0, -1, -1));
        area = area.adjusted(1, 1, -1, -1);
    }
    // The border is drawn even when there is no picture.
    if (!picture_)
        return;
    if (stretch_) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(area, picture_->pixmap());
    } else {
        // Drawn at natural size from the top left and clipped when the widget is smaller.
        p.drawPixmap(area.topLeft(), picture_->pixmap());
    }
}

void Image::mousePressEvent(QMouseEvent* e)
{
    // Only a left press arms a click.
    if (e->button() == Qt::LeftButton)
        pressed_ = true;
}

void Image::mouseReleaseEvent(QMouseEvent* e)
{
    // A click needs a left press and a left release inside the widget, so dragging out before
    // releasing cancels it. Any release disarms.
    const bool click = pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    pressed_ = false;
    if (click && onClick)
        Boundary(onClick);
}

// ---- Timer -------------------------------------------------------------------

Timer::Timer(QObject* parent) : QObject(parent)
{
    timer_.setTimerType(Qt::PreciseTimer);
    // Every timeout goes through due(), where the modal and reentrancy checks happen.
    connect(&timer_, &QTimer::timeout, this, [this]() { due(); });
}

void Timer::setEnabled(bool enabled)
{
    enabled_ = enabled;
    // Each change restarts the countdown from zero, even when the value is the same.
    restart();
}

void Timer::setInterval(int ms)
{
    interval_ = ms;
    restart();
}

void Timer::restart()
{
    // Clearing waiting_ makes a pending onAllClosed callback do nothing, because that callback
    // checks the flag first.
    waiting_ = false;
    // The interval is scaled: 1000 ms with a scale of 0.5 starts a 500 ms timer. An interval of 0
    // or less stops the timer.
    if (enabled_ && interval_ > 0)
        timer_.start(static_cast<int>(interval_ * seams::timerScale()));
    else
        timer_.stop();
}

void Timer::due()
{
    // due() is also called directly from the held-tick callback, so the timer's state is checked
    // again here.
    if (!enabled_ || interval_ <= 0)
        return;
    if (inTick_ || ModalScope::depth() > 0) {
        // Hold the tick until the dialog or the running tick is done.
        timer_.stop();
        // Only one callback is queued per hold, however many timeouts would have fired meanwhile.
        if (!waiting_) {
            waiting_ = true;
            // The timer may be destroyed while the dialog is open; the QPointer turns the callback
            // into a no-op then.
            QPointer<Timer> self(this);
            ModalScope::onAllClosed([self]() {
                if (self && self->waiting_) {
                    self->waiting_ = false;
                    if (self->enabled_ && self->interval_ > 0) {
                        self->timer_.start(static_cast<int>(self->interval_ * seams::timerScale()));
                        // The held tick is delivered at once. If another modal scope has opened by
                        // then, due() holds it again.
                        self->due();
                    }
                }
            });
        }
        return;
    }
    Tick();
}

void Timer::Tick()
{
    // Stops Tick from reentering while onTimer is still running, for example from a nested event
    // loop.
    if (inTick_)
        return;
    inTick_ = true;
    QPointer<Timer> self(this);
    if (onTimer)
        Boundary(onTimer);
    // The handler may destroy this timer; the flag is written only if the object still exists.
    if (self)
        inTick_ = false;
}

// ---- Toolbar -----------------------------------------------------------------

bool ToolbarButton::Enabled() const
{
    // An entry with no tool button, such as a separator, reports itself as enabled.
    return widget ? widget->isEnabled() : true;
}

void ToolbarButton::setEnabled(bool enabled)
{
    if (widget)
        widget->setEnabled(enabled);
}

QString ToolbarButton::ToolTipText() const
{
    if (widget)
        return widget->toolTip();
    // A separator keeps its tooltip on its frame.
    return separator ? separator->toolTip() : QString();
}

QPixmap MaskedPixmap(const QString& path, const QColor& maskColor)
{
    QImage image(path);
    if (image.isNull())
        return QPixmap();
    // After conversion each scanline holds 32-bit QRgb values, which makes the reinterpret_cast
    // below valid.
    image = image.convertToFormat(QImage::Format_ARGB32);
    // Only the RGB bits are compared, so alpha is ignored: a mask of 0xFF00FF matches both
    // 0xFFFF00FF and 0x80FF00FF, and matching pixels become fully transparent.
    const QRgb mask = maskColor.rgb() & 0xFFFFFF;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xFFFFFF) == mask)
                line[x] = 0;
    }
    return QPixmap::fromImage(image);
}

Toolbar::Toolbar(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
    setPalette(pal);
}

void Toolbar::setButtonSize(int widthTwips, int heightTwips)
{
    buttonSize_ = QSize(px(widthTwips), px(heightTwips));
    place();
}

void Toolbar::addButton(const QString& key, const QString& toolTip, const QPixmap& image)
{
    auto b = std::make_unique<ToolbarButton>();
    b->Key = key;
    // Index is 1-based and equals the entry's position, because entries are only ever appended;
    // Buttons() relies on this.
    b->Index = count() + 1;
    b->widget = new QToolButton(this);
    b->widget->setAutoRaise(true);
    b->widget->setIcon(QIcon(image));
    b->widget->setIconSize(QSize(16, 16));
    b->widget->setToolTip(toolTip);
    // NoFocus keeps a click from taking the keyboard focus away from the form's controls.
    b->widget->setFocusPolicy(Qt::NoFocus);
    // The unique_ptr keeps the button at a fixed address when buttons_ reallocates, so the
    // captured pointer stays valid for as long as the vector owns it.
    ToolbarButton* raw = b.get();
    connect(b->widget, &QToolButton::clicked, this, [this, raw]() {
        if (onButtonClick)
            Boundary([this, raw]() { onButtonClick(*raw); });
    });
    buttons_.push_back(std::move(b));
    place();
}

void Toolbar::addSeparator(const QString& toolTip)
{
    auto b = std::make_unique<ToolbarButton>();
    b->isSeparator = true;
    b->Index = count() + 1;
    auto* sep = new QFrame(this);
    sep->setFrameShape(QFrame::VLine);
    sep->setFrameShadow(QFrame::Sunken);
    sep->setToolTip(toolTip);
    b->separator = sep;
    buttons_.push_back(std::move(b));
    place();
}

ToolbarButton& Toolbar::Buttons(int index)
{
    // Indexes run from 1 to count(); anything else raises errSubscript.
    if (index < 1 || index > count())
        Raise(errSubscript);
    return *buttons_[static_cast<std::size_t>(index - 1)];
}

void Toolbar::place()
{
    // Entries are laid out left to right from (2,2). With 24 px buttons, a button, a separator and
    // a button land at x = 2, 26 and 34.
    int x = 2;
    const int y = 2;
    for (auto& b : buttons_) {
        if (b->widget) {
            b->widget->setGeometry(x, y, buttonSize_.width(), buttonSize_.height());
            x += buttonSize_.width();
        } else if (b->separator) {
            b->separator->setGeometry(x, y, 8, buttonSize_.height());
            x += 8;
        }
    }
}

// ---- StatusBar ---------------------------------------------------------------

StatusBar::StatusBar(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
}

void StatusBar::addPanel(const QString& text, int widthTwips, int minWidthTwips, bool spring)
{
    auto* label = new QLabel(text, this);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setToolTip(text);
    label->setIndent(3);
    // Widths are converted to pixels once, when the panel is added.
    panels_.append({label, px(widthTwips), px(minWidthTwips), spring});
    place();
}

QLabel& StatusBar::Panels(int index)
{
    if (index < 1 || index > panels_.size())
        Raise(errSubscript);
    return *panels_[index - 1].label;
}

int StatusBar::panelWidth(int index) const
{
    // Gives the width as currently laid out, so a spring panel reports its stretched size.
    return panels_.at(index - 1).label->width();
}

void StatusBar::resizeEvent(QResizeEvent*)
{
    place();
}

void StatusBar::place()
{
    int fixed = 0;
    for (const auto& p : panels_)
        if (!p.spring)
            fixed += p.width;
    const int gap = 2;
    // Example: a 400 px bar holding fixed panels of 100 and 80 px plus one spring panel gives 400
    // - 180 - 2*4 = 212 px to the spring. If that falls below its minimum width, the spring panel
    // gets the minimum instead.
    const int available = width() - fixed - gap * (static_cast<int>(panels_.size()) + 1);
    int x = gap;
    for (const auto& p : panels_) {
        const int w = p.spring ? qMax(p.minWidth, available) : p.width;
        // The offset of 2 and the height of height() - 3 leave 2 px above each panel and 1 px
        // below.
        p.label->setGeometry(x, 2, w, height() - 3);
        x += w + gap;
    }
}

// ---- MenuItem ----------------------------------------------------------------

MenuItem::MenuItem(QMenu* menu, const QString& caption, const QKeySequence& shortcut)
{
    // A caption of "-" makes a separator, with no shortcut and no handler.
    if (caption == QStringLiteral("-")) {
        action_ = menu->addSeparator();
        return;
    }
    action_ = menu->addAction(caption);
    if (!shortcut.isEmpty()) {
        action_->setShortcut(shortcut);
        // WindowShortcut makes the key work anywhere in the window, even while the menu is closed.
        action_->setShortcutContext(Qt::WindowShortcut);
    }
    // handler_ is dereferenced each time the action fires, so a handler assigned after
    // construction still runs. A disabled action does nothing.
    QObject::connect(action_, &QAction::triggered, action_, [handler = handler_, action = action_]() {
        if (*handler && action->isEnabled())
            Boundary(*handler);
    });
}

// ---- Grid --------------------------------------------------------------------

Grid::Grid(QWidget* parent, int rows, int cols, int fixedRows)
    : QTableWidget(rows - fixedRows, cols, parent), fixedRows_(fixedRows)
{
    // Row 0 is the fixed header row; the player cannot edit any cell.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Nothing is selectable, but the current cell's focus mark still shows.
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    // Tab leaves the grid for the next control instead of walking its cells.
    setTabKeyNavigation(false);
    // Every row shows (fitRows), so there is nothing to scroll to.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAutoScroll(false);
    // A cell shows one line: as much of its text as fits, unshortened.
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    horizontalHeader()->setTextElideMode(Qt::ElideNone);
    verticalHeader()->setVisible(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);  // the style's minimum would push rows out of sight
    for (int c = 0; c < cols; ++c) {
        // Every header slot and body cell gets an item up front, so cell() returns an item for any
        // index that passes its bounds check.
        setHorizontalHeaderItem(c, new QTableWidgetItem());
        for (int r = 0; r < rows - fixedRows; ++r)
            setItem(r, c, new QTableWidgetItem());
    }
    showCurrentCell();
}

// The header and the rows share the grid's height evenly, whatever frame
// the style draws around them.
void Grid::fitRows()
{
    const int rows = rowCount() + fixedRows_;
    // Example: a 222 px grid with a 1 px frame and 10 body rows plus 1 fixed row gives (222 - 2) /
    // 11 = 20 px per row. The remainder is left blank, and the minimum of 1 px applies when the
    // grid is tiny.
    const int height = std::max(1, (this->height() - 2 * frameWidth()) / rows);
    horizontalHeader()->setFixedHeight(height * fixedRows_);
    verticalHeader()->setDefaultSectionSize(height);
}

void Grid::resizeEvent(QResizeEvent* event)
{
    QTableWidget::resizeEvent(event);
    // Runs after the base class, so height() and frameWidth() are the new ones.
    fitRows();
}

void Grid::changeEvent(QEvent* event)
{
    QTableWidget::changeEvent(event);
    // A new style can change frameWidth, and with it the height of every row.
    if (event->type() == QEvent::StyleChange)
        fitRows();
}

void Grid::wheelEvent(QWheelEvent* event)
{
    // Ignoring the event passes the wheel on to the parent, so the grid never scrolls.
    event->ignore();
}

// The view's current cell, where the focus mark shows, is the grid's
// current cell; the fixed rows have none in the view.
void Grid::showCurrentCell()
{
    // A fixed row gives an invalid index, which clears the view's current cell.
    setCurrentIndex(row_ < fixedRows_ ? QModelIndex() : model()->index(row_ - fixedRows_, col_));
}

void Grid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableWidget::currentChanged(current, previous);
    // An invalid index, such as the one set for a fixed row, leaves row_ and col_ unchanged.
    if (current.isValid()) {
        row_ = current.row() + fixedRows_;
        col_ = current.column();
    }
}

// ---- TextBox -----------------------------------------------------------------

namespace {

// Beyond this many characters a layout of the text takes tens of milliseconds.
constexpr qsizetype kLongText = 100000;

// The desktop's blink time, kept while a text box holds the cursor still.
int gFlashTime = -1;

}  // namespace

TextBox::TextBox(QWidget* parent) : QLineEdit(parent)
{
    // QLineEdit's default limit of 32767 characters is lifted.
    setMaxLength(std::numeric_limits<int>::max());
    // The cursor stands still only while this box has focus and its text is longer than kLongText.
    connect(this, &QLineEdit::textChanged, this,
            [this](const QString& text) { steadyCursor(hasFocus() && text.size() > kLongText); });
}

TextBox::~TextBox()
{
    steadyCursor(false);
}

void TextBox::focusInEvent(QFocusEvent* event)
{
    // The cursor mode is decided before the base class shows the cursor.
    steadyCursor(text().size() > kLongText);
    QLineEdit::focusInEvent(event);
}

void TextBox::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    steadyCursor(false);
}

void TextBox::steadyCursor(bool steady)
{
    // Repeated calls change nothing. gFlashTime of -1 means no blink time is saved, so only a box
    // that stopped the blinking restores it.
    if (steady == steady_)
        return;
    steady_ = steady;
    // The blink time is the application's; only one text box has the focus.
    QStyleHints* hints = QGuiApplication::styleHints();
    if (steady) {
        gFlashTime = hints->cursorFlashTime();
        // A flash time of 0 stops the blinking, so the long text is not repainted at every blink.
        hints->setCursorFlashTime(0);
    } else if (gFlashTime >= 0) {
        hints->setCursorFlashTime(gFlashTime);
        gFlashTime = -1;
    }
}

QTableWidgetItem* Grid::cell(int row, int col) const
{
    // Valid rows run from 0 to rowCount() + fixedRows_ - 1, and valid columns from 0 to
    // columnCount() - 1.
    if (row < 0 || row >= rowCount() + fixedRows_ || col < 0 || col >= columnCount())
        Raise(errSubscript);
    if (row < fixedRows_)
        return horizontalHeaderItem(col);
    return item(row - fixedRows_, col);
}

void Grid::setRow(int row)
{
    // Called only for its bounds check, which raises before row_ changes.
    cell(row, 0);
    row_ = row;
    showCurrentCell();
}

void Grid::setCol(int col)
{
    // The same check for the column, done against row 0.
    cell(0, col);
    col_ = col;
    showCurrentCell();
}

// A cell shows at most a line of its text, and laying out a name of
// megabytes at every repaint would hold the window up for seconds: the view
// gets the text's first characters, which show the same, and the cell keeps
// the whole text.
constexpr qsizetype kShownCharacters = 1000;

QString Grid::Text() const
{
    return TextMatrix(row_, col_);
}

void Grid::setText(const QString& text)
{
    QTableWidgetItem* item = cell(row_, col_);
    // The whole text is kept under UserRole; the view gets only the shortened copy.
    item->setData(Qt::UserRole, text);
    // One line whatever the text holds: a line break (a pasted name may
    // hold one) shows as a blank, where Qt would start a line that the row
    // has no room for and cut it with dots.
    QString shown = text.left(kShownCharacters);
    // CRLF is replaced first so that the pair becomes one blank, not two.
    shown.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar& c : shown) {
        const char16_t u = c.unicode();
        if (u == u'\n' || u == u'\r' || u == u'\v' || u == u'\f' || u == 0x85 || u == 0x2028 || u == 0x2029)
            c = u' ';
    }
    item->setText(shown);
}

QString Grid::TextMatrix(int row, int col) const
{
    const QTableWidgetItem* item = cell(row, col);
    const QVariant whole = item->data(Qt::UserRole);
    // A cell never set through setText falls back to its displayed text.
    return whole.isValid() ? whole.toString() : item->text();
}

bool Grid::CellFontBold() const
{
    return cell(row_, col_)->font().bold();
}

void Grid::setCellFontBold(bool bold)
{
    QTableWidgetItem* it = cell(row_, col_);
    // The grid's font is the base, so only the weight differs from it; any other font the item had
    // set is replaced.
    QFont f = font();
    f.setBold(bold);
    it->setFont(f);
}

QColor Grid::CellBackColor() const
{
    const QBrush brush = cell(row_, col_)->background();
    // With no background set, the palette's Base colour is reported, which is what the cell shows.
    return brush.style() == Qt::NoBrush ? palette().color(QPalette::Base) : brush.color();
}

void Grid::setCellBackColor(const QColor& color)
{
    cell(row_, col_)->setBackground(color);
}

int Grid::ColWidth(int col) const
{
    // The width round-trips through pixels, so a width that has been set reads back as a multiple
    // of kTwipsPerPixel.
    return columnWidth(col) * kTwipsPerPixel;
}

void Grid::setColWidth(int col, int twips)
{
    setColumnWidth(col, px(twips));
}

// ---- CommonDialog ------------------------------------------------------------

void CommonDialog::ShowSave()
{
    show(true);
}

void CommonDialog::ShowOpen()
{
    show(false);
}

void CommonDialog::show(bool save)
{
    // "Description|pattern|Description|pattern" becomes Qt's filter list.
    const QStringList parts = Filter.split(u'|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << QStringLiteral("%1 (%2)").arg(parts[i].section(u'(', 0, 0).trimmed(), parts[i + 1]);
    seams::FileDialogCall call;
    call.save = save;
    call.filter = filters.join(QStringLiteral(";;"));
    call.fileName = FileName;
    // runFileDialog asks before replacing a file only when bit 0x2 is set in these flags.
    call.flags = Flags;
    const std::optional<QString> chosen = seams::runFileDialog(call, owner_);
    // On cancel FileName keeps its old value, and errCancel is raised only when CancelError is
    // set.
    if (!chosen) {
        if (CancelError)
            Raise(errCancel);
        return;
    }
    FileName = *chosen;
}

// ---- plain controls ----------------------------------------------------------

QLabel* MakeLabel(QWidget* parent, const QString& caption, int l, int t, int w, int h, double points, bool bold,
                  Qt::Alignment align)
{
    auto* label = new QLabel(caption, parent);
    QFont f(QStringLiteral("Comic Sans MS"));
    f.setPointSizeF(points);
    f.setBold(bold);
    label->setFont(f);
    label->setAlignment(align);
    label->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    SetTwips(label, l, t, w, h);
    return label;
}

QPushButton* MakeButton(QWidget* parent, const QString& caption, int l, int t, int w, int h,
                        const std::function<void()>& onClick)
{
    auto* button = new QPushButton(caption, parent);
    // With autoDefault off, the button never becomes a dialog's default button just by taking the
    // focus.
    button->setAutoDefault(false);
    SetTwips(button, l, t, w, h);
    // The button is the connection's context object, so the connection ends when the button is
    // deleted; the click runs inside Boundary.
    QObject::connect(button, &QPushButton::clicked, button, [onClick]() { Boundary(onClick); });
    return button;
}

}  // namespace vb
