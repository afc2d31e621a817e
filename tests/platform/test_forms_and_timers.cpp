/*
 * Exercises the platform layer the game runs on: a sample form that is loaded, shown modally and
 * unloaded through one lasting instance, timers, the grid, message boxes, a text box and file
 * dialogs. Every form test shares the `sample` instance, so its counters and size carry from one
 * test to the next and the tests rely on running in the order written. Seams stand in for message
 * boxes and file dialogs; a test that swaps in a handler or the real box reinstalls the seams
 * before it ends.
 */
#include "Controls.h"
#include "Form.h"
#include "Platform.h"
#include "Runtime.h"
#include "TestSeams.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QScreen>
#include <QStyleHints>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <limits>

using testing_seams::seams;

namespace {

class SampleForm : public vb::Form {
public:
    int loads = 0;
    int clicks = 0;
    QPushButton* btnOK = nullptr;
    QString lastValue = QStringLiteral("design");
    QSize clientPixels{200, 100};

protected:
    Design design() const override
    {
        Design d;
        d.caption = QStringLiteral("Sample");
        // The design is given in units fifteen times the client's pixels: 200 by 100 pixels become
        // 3000 by 1500, which the first test reads back as a 200 by 100 client.
        d.clientWidth = clientPixels.width() * 15;
        d.clientHeight = clientPixels.height() * 15;
        d.border = FixedDialog;
        return d;
    }
    void CreateControls() override
    {
        // The click both counts and unloads, and the unload is what lets a modal `Show` return.
        btnOK = vb::MakeButton(client(), QStringLiteral("OK"), 150, 150, 900, 375, [this] {
            ++clicks;
            Unload();
        });
        // As the default button, it is clicked by Return in the modal test.
        window()->defaultButton = btnOK;
    }
    // The controls die with the window, so the pointer is cleared; the first test checks that it
    // is null after `Unload`.
    void DestroyControls() override { btnOK = nullptr; }
    void Form_Load() override { ++loads; }
};

// One instance for the whole program: `loads` and `clicks` add up across tests.
vb::FormInstance<SampleForm> sample;

}  // namespace

TEST(Forms, OneInstanceKeepsItsMembersAcrossLoads)
{
    EXPECT_EQ(&*sample, &*sample);
    EXPECT_FALSE(sample->IsLoaded()) << "using the instance does not load the window";
    sample->Load();
    EXPECT_TRUE(sample->IsLoaded());
    EXPECT_EQ(sample->window()->client()->size(), QSize(200, 100));
    sample->lastValue = QStringLiteral("changed");
    sample->Unload();
    EXPECT_FALSE(sample->IsLoaded());
    EXPECT_EQ(sample->btnOK, nullptr);
    sample->Load();
    // Two only because this test is the first to load the instance.
    EXPECT_EQ(sample->loads, 2) << "every load runs the load handler again";
    EXPECT_EQ(sample->lastValue, QStringLiteral("changed"));
}

TEST(Forms, ModalShowWaitsUntilTheWindowIsUnloaded)
{
    bool sawModal = false;
    // Runs once `Show`'s modal loop handles events. From inside that loop it records depth and
    // visibility, then presses Return, which unloads the window and ends `Show`.
    QTimer::singleShot(0, [&] {
        sawModal = vb::ModalScope::depth() == 1 && sample->window()->isVisible();
        QTest::keyClick(sample->window(), Qt::Key_Return);  // the default button
    });
    sample->Show(vb::Form::vbModal);
    EXPECT_TRUE(sawModal);
    // One only because no earlier test clicked.
    EXPECT_EQ(sample->clicks, 1);
    EXPECT_FALSE(sample->IsLoaded());
    EXPECT_EQ(vb::ModalScope::depth(), 0);
}

TEST(Forms, OpenCentredFrameIncludedOrFromTheAreasEdgeWhereTheyDoNotFit)
{
    // The offscreen platform frames a window, like a window manager, only
    // once the window is shown.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // A size that fits, one 40 pixels wider than the area and one 40 pixels taller.
    const QSize sizes[] = {{200, 100}, {area.width() + 40, 100}, {150, area.height() + 40}};
    for (const QSize& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        sample->clientPixels = size;
        sample->Show();
        const QRect frame = sample->window()->frameGeometry();
        // The frame differs from the client geometry only once the window is framed, so the check
        // below really measures the frame.
        ASSERT_NE(frame, sample->window()->geometry());
        // Centred in the room, or at the area's start when too long. For example, with room 1000 a
        // frame of 300 starts 350 in, and one of 1040 starts at the edge.
        const auto start = [](int areaStart, int room, int length) {
            return length > room ? areaStart : areaStart + (room - length) / 2;
        };
        EXPECT_EQ(frame.left(), start(area.left(), area.width(), frame.width()));
        EXPECT_EQ(frame.top(), start(area.top(), area.height(), frame.height()));
        sample->Unload();
    }
    // Put back the size the later tests expect.
    sample->clientPixels = QSize(200, 100);
}

TEST(Timers, TickOncePerIntervalAndHoldTicksWhileAMessageBoxIsOpen)
{
    QObject owner;
    vb::Timer timer(&owner);
    int ticks = 0;
    int ticksDuringMessage = -1;
    timer.onTimer = [&] {
        ++ticks;
        if (ticks == 1) {
            // A message box opened by the tick itself: the timer must not
            // re-enter this handler while it is open.
            vb::seams::setMsgBox([&](const vb::seams::MsgBoxCall&) {
                QElapsedTimer wait;
                wait.start();
                while (wait.elapsed() < 120)
                    QApplication::processEvents(QEventLoop::AllEvents, 10);
                ticksDuringMessage = ticks;
                return static_cast<int>(vb::vbOK);
            });
            vb::MsgBox(QStringLiteral("wait"));
            // Reinstalled right after the box, so later message boxes go to the test seams again.
            testing_seams::InstallSeams();
            timer.setEnabled(false);
        }
    };
    timer.setInterval(20);
    timer.setEnabled(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks == 1; }, 1000));
    // Another 100 ms, in which a timer still enabled would tick again.
    QTest::qWait(100);
    EXPECT_EQ(ticksDuringMessage, 1);
    EXPECT_EQ(ticks, 1) << "a disabled timer does not tick again";
}

TEST(Timers, RealDelayIsCloseToTheInterval)
{
    QObject owner;
    vb::Timer timer(&owner);
    QElapsedTimer clock;
    qint64 elapsed = -1;
    timer.onTimer = [&] {
        elapsed = clock.elapsed();
        timer.setEnabled(false);
    };
    timer.setInterval(750);
    clock.start();
    timer.setEnabled(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return elapsed >= 0; }, 2000));
    // A 750 ms interval may fire up to 5 ms early or 150 ms late.
    EXPECT_GE(elapsed, 745);
    EXPECT_LE(elapsed, 900);
}

TEST(Controls, GridCellsAreAddressedThroughTheCurrentCell)
{
    QWidget parent;
    vb::Grid grid(&parent, 11, 2, 1);
    grid.setRow(0);
    grid.setCol(1);
    grid.setText(QStringLiteral("Player"));
    grid.setCellFontBold(true);
    grid.setRow(10);
    grid.setCol(0);
    grid.setText(QStringLiteral("99999"));
    grid.setCellBackColor(QColor(0, 255, 0));
    EXPECT_EQ(grid.TextMatrix(0, 1), QStringLiteral("Player"));
    EXPECT_EQ(grid.TextMatrix(10, 0), QStringLiteral("99999"));
    EXPECT_EQ(grid.CellBackColor(), QColor(0, 255, 0));
    grid.setRow(0);
    grid.setCol(1);
    EXPECT_TRUE(grid.CellFontBold());
    // Rows run 0 to 10, so row 11 raises.
    EXPECT_THROW(grid.setRow(11), vb::RuntimeError);
    EXPECT_EQ(grid.editTriggers(), QAbstractItemView::NoEditTriggers);

    // A name of megabytes is kept whole but not laid out at every repaint.
    const QString huge(2 * 1024 * 1024, u'n');
    grid.setRow(1);
    grid.setText(huge);
    EXPECT_EQ(grid.TextMatrix(1, 1), huge);
    EXPECT_LT(grid.item(0, 1)->text().size(), 2000);

    // A text wider than its 30-pixel cell looks, as far as its longest
    // start that fits reaches, like that start: one line, no ellipsis.
    grid.resize(200, 200);
    // At the form's scale, 450 units make the 30-pixel cell the loop measures against.
    grid.setColWidth(0, 450);
    grid.setCol(0);
    // A pasted line break shows as a blank.
    for (const QString& wide : {QStringLiteral("2147483648"), QStringLiteral("A Bcdefghij"), QStringLiteral("A\nBcdefghij")}) {
        // The start that fits: line breaks become blanks, and characters are dropped until it is
        // at most 22 pixels wide (30 less 8).
        QString fits = QString(wide).replace(u'\n', u' ');
        while (grid.fontMetrics().horizontalAdvance(fits) > 30 - 8)
            fits.chop(1);
        // The cell's rectangle cut to the width of `fits`, so the two grabs compare only the part
        // that the fitting start covers.
        const QRect r = grid.visualRect(grid.model()->index(0, 0)).adjusted(0, 0, grid.fontMetrics().horizontalAdvance(fits) - 30, 0);
        const auto shot = [&](const QString& text) { grid.setText(text); return grid.viewport()->grab(r).toImage(); };
        EXPECT_TRUE(shot(wide) == shot(fits)) << fits.toStdString();
    }
    grid.setText(QStringLiteral("A\r\nB"));
    // Unlike the display, the stored text keeps its line break as given.
    EXPECT_EQ(grid.Text(), QStringLiteral("A\r\nB")) << "kept as it came";
}

TEST(MessageBoxes, AreWideEnoughForTheirCaptionBesideAnIconAndThreeButtons)
{
    vb::seams::setMsgBox(nullptr);  // the real box
    // The game's window shows, but another program has the keyboard, as
    // when the player switches away while the last pair resolves.
    sample->Show();
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    // Another window holds the keyboard, so the box cannot take its owner from the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    QWidget* owner = nullptr;
    QTimer::singleShot(0, [&owner]() {
        QWidget* box = QApplication::activeModalWidget();
        owner = box->parentWidget();
        EXPECT_EQ(box->windowIcon().cacheKey(), sample->window()->windowIcon().cacheKey());
        // A bold 11-point title font, as desktops set it.
        QFont title = QApplication::font();
        title.setPointSize(11);
        title.setBold(true);
        const QFontMetrics metrics(title);
        // Room for the title plus 6.5 line heights, the space the test name sets aside for an icon
        // and three buttons.
        EXPECT_GE(box->width(), metrics.horizontalAdvance(box->windowTitle()) + 6.5 * metrics.height());
        QTest::keyClick(box, Qt::Key_Return);
    });
    vb::MsgBox(QStringLiteral("Game Over!"), vb::vbOKOnly, QStringLiteral("Quorvane Concentration"));
    EXPECT_EQ(owner, sample->window()) << "the box belongs to the game, not to the active window";
    sample->Unload();
    testing_seams::InstallSeams();
}

TEST(Controls, ATextBoxHoldingMegabytesKeepsItsCursorStillWhileFocused)
{
    // The flash time is an application-wide hint; it must be positive so that its restoring can be
    // seen.
    const int blink = QGuiApplication::styleHints()->cursorFlashTime();
    ASSERT_GT(blink, 0);
    QWidget window;
    auto* box = new vb::TextBox(&window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    box->setText(QString(1024 * 1024, u'x'));
    EXPECT_EQ(box->maxLength(), std::numeric_limits<int>::max());
    // While the focused box holds a megabyte, the flash time is 0 for the whole application; a
    // short text brings the old value back.
    EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), 0) << "each blink would lay out a megabyte";
    box->setText(QStringLiteral("Ann"));
    EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), blink);
}

TEST(Controls, CancelInAFileDialogRaisesTheCancelErrorOnlyWhenAskedTo)
{
    vb::CommonDialog dialog(nullptr);
    dialog.Filter = QStringLiteral("Quorvane Concentration Games (*.zdk)|*.zdk");
    // No file choice is queued, so the dialog ends as Cancel. `FileName` stays empty, and nothing
    // is raised because `CancelError` is false.
    dialog.ShowOpen();  // Cancel, no error asked for
    EXPECT_TRUE(dialog.FileName.isEmpty());
    dialog.CancelError = true;
    try {
        dialog.ShowSave();
        FAIL() << "Cancel must raise";
    } catch (const vb::RuntimeError& e) {
        EXPECT_EQ(e.number, vb::errCancel);
        EXPECT_EQ(e.description, QStringLiteral("Cancel was selected."));
    }
    seams().fileChoices.push_back(QStringLiteral("/tmp/game.zdk"));
    dialog.ShowSave();
    EXPECT_EQ(dialog.FileName, QStringLiteral("/tmp/game.zdk"));
    // Three dialogs were recorded: the cancelled open, the cancelled save, and the save that took
    // the queued path. The filter shown is the description before the `|`.
    ASSERT_EQ(seams().fileDialogs.size(), 3u);
    EXPECT_EQ(seams().fileDialogs[2].filter, QStringLiteral("Quorvane Concentration Games (*.zdk)"));
    EXPECT_TRUE(seams().fileDialogs[2].save);
}
