// A frame inside the containers Qt forms are made of: after each change of a container its window
// is where its widget is, at its size, cut at the container's edges and below what is stacked over
// it, as read from the X server; a click on it reaches hosted SDL code at the frame's own place.
#include <gtest/gtest.h>

#include <QDockWidget>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWindow>
#include <SDL.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame/sdl_frame.h"
#include "support/frame_fixture.h"
#include "support/gui_test.h"
#include "support/surfaces.h"
#include "toolkit/debug_output.h"
#include "toolkit/window_system.h"
#include "x11_probe.h"

namespace {

using testsupport::WaitUntil;

constexpr std::uint32_t FrameColour = 0x20c864;  // no widget of the style draws this

// A frame filling itself with its colour at 60 frames per second, its clicks recorded as hosted
// SDL code polls them.
struct Clicks {
  std::vector<SDL_MouseButtonEvent> downs;
};

TSdlFrame* NewFrame(TSdlFrame::TRendererType type, Clicks& clicks) {
  auto* const frame = new TSdlFrame;
  frame->SetRendererType(type);
  frame->setMinimumSize(60, 60);
  frame->OnTimer = [frame, &clicks](tk::TObject*) {
    SDL_Event event;
    while (SDL_PollEvent(&event))
      if (event.type == SDL_MOUSEBUTTONDOWN) clicks.downs.push_back(event.button);
    frame->FillColor({0x20, 0xc8, 0x64, 0}, 255);
    frame->Flip();
  };
  frame->SetFramerate(60);
  frame->SetActive(true);
  return frame;
}

QLabel* NewLabel(const char* text) {
  auto* const label = new QLabel(QString::fromLatin1(text));
  label->setAutoFillBackground(true);
  label->setMinimumSize(40, 30);
  return label;
}

// What a case leaves to check: points of the form (its units) where the frame must show, and
// points where a neighbour must show instead.
struct Scene {
  TSdlFrame* frame = nullptr;
  std::function<void()> change;
  std::function<std::vector<QPoint>()> inside;
  std::function<std::vector<QPoint>()> outside;
};

QRect InForm(const QWidget* widget) { return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size()); }
QPoint Middle(const QRect& r) { return r.center(); }

struct Case {
  const char* name;
  std::function<Scene(QMainWindow& form, TSdlFrame* frame)> build;
};

const Case Cases[] = {
    {"scroll_area_scrolled_down",
     [](QMainWindow& form, TSdlFrame* frame) {
       auto* const page = new QWidget;
       auto* const layout = new QVBoxLayout(page);
       auto* const area = new QScrollArea;
       auto* const content = new QWidget;
       content->resize(380, 700);
       frame->setParent(content);
       frame->setGeometry(20, 150, 240, 240);
       area->setWidget(content);
       layout->addWidget(area, 1);
       layout->addWidget(NewLabel("below"));
       form.setCentralWidget(page);
       return Scene{frame, [area] { area->verticalScrollBar()->setValue(120); },
                    [frame, area] { return std::vector{Middle(InForm(frame) & InForm(area->viewport()))}; },
                    [frame, area] {
                      const QRect viewport = InForm(area->viewport());
                      const QRect bar = InForm(area->verticalScrollBar());
                      // the scroll bar beside the frame, and below the viewport where the frame goes on
                      return std::vector{QPoint(bar.center().x(), InForm(frame).center().y()),
                                         QPoint(InForm(frame).center().x(), viewport.bottom() + 4)};
                    }};
     }},
    {"scroll_area_scrolled_past_the_frames_top",
     [](QMainWindow& form, TSdlFrame* frame) {
       auto* const page = new QWidget;
       auto* const layout = new QVBoxLayout(page);
       auto* const above = NewLabel("above");
       auto* const area = new QScrollArea;
       auto* const content = new QWidget;
       content->resize(380, 900);
       frame->setParent(content);
       frame->setGeometry(20, 150, 240, 240);
       area->setWidget(content);
       layout->addWidget(above);
       layout->addWidget(area, 1);
       form.setCentralWidget(page);
       return Scene{frame, [area] { area->verticalScrollBar()->setValue(250); },
                    [frame, area] { return std::vector{Middle(InForm(frame) & InForm(area->viewport()))}; },
                    [frame, area] {
                      return std::vector{QPoint(InForm(frame).center().x(), InForm(area->viewport()).top() - 4)};
                    }};
     }},
    {"splitter_handle_moved",
     [](QMainWindow& form, TSdlFrame* frame) {
       auto* const splitter = new QSplitter;
       auto* const left = NewLabel("left pane");
       auto* const right = new QWidget;
       (new QVBoxLayout(right))->addWidget(frame);
       splitter->addWidget(left);
       splitter->addWidget(right);
       form.setCentralWidget(splitter);
       return Scene{frame, [splitter] { splitter->setSizes({420, 160}); },
                    [frame] { return std::vector{Middle(InForm(frame))}; },
                    [left] { return std::vector{QPoint(InForm(left).right() - 20, InForm(left).center().y())}; }};
     }},
    {"group_box_moved_by_its_layout",
     [](QMainWindow& form, TSdlFrame* frame) {
       auto* const page = new QWidget;
       auto* const layout = new QVBoxLayout(page);
       auto* const label = NewLabel("shown later");
       label->setMinimumHeight(200);
       label->hide();
       auto* const box = new QGroupBox(QStringLiteral("box"));
       (new QVBoxLayout(box))->addWidget(frame);
       frame->setFixedSize(200, 120);
       layout->addWidget(label);
       layout->addWidget(box);
       layout->addStretch();
       form.setCentralWidget(page);
       return Scene{frame, [label] { label->show(); }, [frame] { return std::vector{Middle(InForm(frame))}; },
                    [label] { return std::vector{QPoint(InForm(label).left() + 60, InForm(label).top() + 60)}; }};
     }},
    {"mdi_sub_window_moved",
     [](QMainWindow& form, TSdlFrame* frame) {
       auto* const area = new QMdiArea;
       QMdiSubWindow* const sub = area->addSubWindow(frame);
       sub->setGeometry(10, 10, 220, 180);
       form.setCentralWidget(area);
       return Scene{frame, [sub] { sub->move(250, 150); }, [frame] { return std::vector{Middle(InForm(frame))}; },
                    [area] { return std::vector{QPoint(InForm(area).left() + 60, InForm(area).top() + 80)}; }};
     }},
    {"mdi_sub_window_raised_over_it",
     [](QMainWindow& form, TSdlFrame* frame) {
       auto* const area = new QMdiArea;
       QMdiSubWindow* const sub = area->addSubWindow(frame);
       sub->setGeometry(10, 10, 260, 220);
       QMdiSubWindow* const other = area->addSubWindow(NewLabel("other"));
       other->setGeometry(150, 120, 260, 200);
       form.setCentralWidget(area);
       return Scene{frame, [area, other] { area->setActiveSubWindow(other); other->raise(); },
                    [frame] { return std::vector{InForm(frame).topLeft() + QPoint(30, 30)}; },
                    [other] { return std::vector{InForm(other).topLeft() + QPoint(40, 60)}; }};
     }},
    {"tab_page_switched_away",
     [](QMainWindow& form, TSdlFrame* frame) {
       auto* const tabs = new QTabWidget;
       tabs->addTab(frame, QStringLiteral("frame"));
       auto* const other = NewLabel("other page");
       tabs->addTab(other, QStringLiteral("other"));
       form.setCentralWidget(tabs);
       return Scene{frame, [tabs] { tabs->setCurrentIndex(1); }, [] { return std::vector<QPoint>{}; },
                    [other] { return std::vector{Middle(InForm(other))}; }};
     }},
    {"tab_page_switched_back",
     [](QMainWindow& form, TSdlFrame* frame) {
       auto* const tabs = new QTabWidget;
       auto* const other = NewLabel("other page");
       tabs->addTab(other, QStringLiteral("other"));
       tabs->addTab(frame, QStringLiteral("frame"));
       form.setCentralWidget(tabs);
       return Scene{frame, [tabs] { tabs->setCurrentIndex(1); }, [frame] { return std::vector{Middle(InForm(frame))}; },
                    [tabs] { return std::vector{InForm(tabs->tabBar()).topLeft() + QPoint(10, 10)}; }};
     }},
    {"stacked_page_of_a_moved_container",
     [](QMainWindow& form, TSdlFrame* frame) {
       auto* const page = new QWidget;
       auto* const stack = new QStackedWidget(page);
       stack->setGeometry(0, 0, 260, 200);
       stack->addWidget(NewLabel("first"));
       stack->addWidget(frame);
       auto* const beside = NewLabel("beside");
       beside->setParent(page);
       beside->setGeometry(0, 210, 260, 150);
       form.setCentralWidget(page);
       return Scene{frame,
                    [stack, frame] {
                      stack->setCurrentWidget(frame);
                      stack->move(200, 150);
                    },
                    [frame] { return std::vector{Middle(InForm(frame))}; },
                    [beside] { return std::vector{InForm(beside).topLeft() + QPoint(30, 30)}; }};
     }},
    {"dock_widget_floated",
     [](QMainWindow& form, TSdlFrame* frame) {
       auto* const dock = new QDockWidget(QStringLiteral("dock"));
       dock->setWidget(frame);
       form.addDockWidget(Qt::LeftDockWidgetArea, dock);
       form.setCentralWidget(NewLabel("central"));
       return Scene{frame, [dock] { dock->setFloating(true); }, [frame] { return std::vector{Middle(InForm(frame))}; },
                    [] { return std::vector<QPoint>{}; }};
     }},
    {"dock_widget_floated_and_docked_again",
     [](QMainWindow& form, TSdlFrame* frame) {
       auto* const dock = new QDockWidget(QStringLiteral("dock"));
       dock->setWidget(frame);
       form.addDockWidget(Qt::RightDockWidgetArea, dock);
       auto* const central = NewLabel("central");
       form.setCentralWidget(central);
       return Scene{frame,
                    [dock] {
                      dock->setFloating(true);
                      WaitUntil([dock] { return dock->isVisible() && dock->isWindow(); });
                      dock->setFloating(false);
                    },
                    [frame] { return std::vector{Middle(InForm(frame))}; },
                    [central] { return std::vector{Middle(InForm(central))}; }};
     }},
    {"central_widget_changed",
     [](QMainWindow& form, TSdlFrame* frame) {
       auto* const holder = new QWidget;
       (new QVBoxLayout(holder))->addWidget(frame);
       auto* const dock = new QDockWidget(QStringLiteral("dock"));
       dock->setWidget(holder);
       form.addDockWidget(Qt::LeftDockWidgetArea, dock);
       form.setCentralWidget(NewLabel("first central"));
       return Scene{frame, [&form, holder] { form.setCentralWidget(holder); },
                    [frame] { return std::vector{Middle(InForm(frame))}; }, [] { return std::vector<QPoint>{}; }};
     }},
    {"container_given_another_parent",
     [](QMainWindow& form, TSdlFrame* frame) {
       auto* const page = new QWidget;
       auto* const first = new QWidget(page);
       first->setGeometry(0, 0, 250, 250);
       auto* const second = NewLabel("second");
       second->setParent(page);
       second->setGeometry(270, 100, 300, 300);
       auto* const holder = new QWidget(first);
       holder->setGeometry(10, 10, 230, 230);
       frame->setParent(holder);
       frame->setGeometry(10, 10, 200, 200);
       form.setCentralWidget(page);
       return Scene{frame,
                    [holder, second] {
                      holder->setParent(second);
                      holder->move(40, 40);
                      holder->show();
                    },
                    [frame] { return std::vector{Middle(InForm(frame))}; },
                    [page] { return std::vector{QPoint(InForm(page).left() + 120, InForm(page).top() + 120)}; }};
     }},
    // QWidget::setMask sends no event of its own: a mask given later still cuts the frame, or
    // uncovers it.
    {"widget_over_the_frame_masked_later",
     [](QMainWindow& form, TSdlFrame* frame) {
       auto* const page = new QWidget;
       frame->setParent(page);
       frame->setGeometry(20, 20, 240, 200);
       auto* const cover = NewLabel("over");
       cover->setParent(page);  // after the frame: stacked over it
       cover->setGeometry(60, 60, 160, 120);
       form.setCentralWidget(page);
       return Scene{frame, [cover] { cover->setMask(QRegion(0, 0, 80, 120)); },  // its left half
                    [cover] { return std::vector{QPoint(InForm(cover).left() + 120, InForm(cover).center().y())}; },
                    [cover] { return std::vector{QPoint(InForm(cover).left() + 40, InForm(cover).center().y())}; }};
     }},
    {"ancestor_masked_later",
     [](QMainWindow& form, TSdlFrame* frame) {
       auto* const page = new QWidget;
       auto* const holder = new QWidget(page);
       holder->setGeometry(10, 10, 300, 240);
       frame->setParent(holder);
       frame->setGeometry(20, 20, 240, 200);
       form.setCentralWidget(page);
       return Scene{frame, [holder] { holder->setMask(QRegion(0, 0, 140, 240)); },
                    [frame] { return std::vector{QPoint(InForm(frame).left() + 40, InForm(frame).center().y())}; },
                    [frame] { return std::vector{QPoint(InForm(frame).left() + 200, InForm(frame).center().y())}; }};
     }},
};

class ContainerTest : public ::testing::TestWithParam<std::tuple<Case, TSdlFrame::TRendererType>> {
 protected:
  void SetUp() override {
    form = std::make_unique<QMainWindow>();
    // No window manager places the form or moves it later (weston's places a window some time
    // after it first shows, without telling it): the form stays where the test reads it.
    form->setWindowFlag(Qt::X11BypassWindowManagerHint);
    form->resize(600, 440);
  }
  void TearDown() override {
    form.reset();
    testsupport::SyncSdlDisplay();
  }

  // Where the form's window is on the screen, and pixels per unit.
  xprobe::Geometry WindowOf(const QWidget* widget) { return display.GeometryOf(widget->window()->winId()); }
  double Ratio(const QWidget* widget) { return widget->devicePixelRatioF(); }
  // A point of the widget's window (its units) on the screen, in pixels.
  QPoint OnScreen(const QWidget* widget, QPoint at) {
    const xprobe::Geometry window = WindowOf(widget);
    const double ratio = Ratio(widget);
    return {window.x + static_cast<int>(std::lround(at.x() * ratio)), window.y + static_cast<int>(std::lround(at.y() * ratio))};
  }
  std::uint32_t Shown(const QWidget* widget, QPoint at) {
    const xprobe::Geometry window = WindowOf(widget);
    const QPoint screen = OnScreen(widget, at);
    return display.PixelAt(widget->window()->winId(), screen.x() - window.x, screen.y() - window.y);
  }

  // The frame's window as the X server has it comes to the frame's place in its form. Both sides
  // are read again at each turn: the form's own new size reaches the toolkit from the X server
  // some turns after the change, and the layout moves the frame then.
  void ExpectPlaced(const TSdlFrame* frame) {
    QRect placed, wanted;
    EXPECT_TRUE(WaitUntil([&] {
      const xprobe::Geometry at = display.GeometryOf(frame->winId());
      placed = QRect(at.x, at.y, at.width, at.height);
      const double ratio = Ratio(frame);
      wanted = QRect(OnScreen(frame, InForm(frame).topLeft()),
                     QSize(static_cast<int>(std::lround(frame->width() * ratio)), static_cast<int>(std::lround(frame->height() * ratio))));
      return placed == wanted;
    })) << "the window is at " << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height()
        << ", the widget at " << wanted.x() << "," << wanted.y() << " " << wanted.width() << "x" << wanted.height();
  }

  xprobe::Display display;
  std::unique_ptr<QMainWindow> form;
  Clicks clicks;
};

TEST_P(ContainerTest, FrameWindowFollowsItsWidgetAndIsCutByItsContainer) {
  const auto& [which, type] = GetParam();
  Scene scene = which.build(*form, NewFrame(type, clicks));
  TSdlFrame* const frame = scene.frame;
  form->show();
  ASSERT_TRUE(WaitUntil([&] { return frame->Available(); }));
  scene.change();
  // A layout moves its widgets when it handles the request the change posted.
  QCoreApplication::processEvents();
  if (frame->isVisible()) ExpectPlaced(frame);
  for (const QPoint& at : scene.inside())
    EXPECT_TRUE(WaitUntil([&] { return Shown(frame, at) == FrameColour; }))
        << "the frame does not show at " << at.x() << "," << at.y() << ": " << std::hex << Shown(frame, at);
  // The form's own pixels come back with its next paint, after the frame's window was cut.
  for (const QPoint& at : scene.outside())
    EXPECT_TRUE(WaitUntil([&] { return Shown(frame, at) != FrameColour; }))
        << "the frame shows over its neighbour at " << at.x() << "," << at.y();

  // Hosted SDL code: SDL knows where the window is, and a click on the frame arrives at the
  // frame's own place.
  const std::vector<QPoint> inside = scene.inside();
  if (inside.empty()) return;
  // SDL hears of the place from the X server, at the latest with the frame's next paint.
  xprobe::Geometry placed;
  int x = 0, y = 0;
  EXPECT_TRUE(WaitUntil([&] {
    placed = display.GeometryOf(frame->winId());
    SDL_GetWindowPosition(SDL_GetWindowFromID(frame->SdlWindow()), &x, &y);
    return QPoint(x, y) == QPoint(placed.x, placed.y);
  })) << "SDL has " << x << "," << y << ", the X server " << placed.x << "," << placed.y;
  // An even pixel of the frame, which every ratio maps to a whole position in its units.
  const QPoint offset = (inside.front() - InForm(frame).topLeft()) * Ratio(frame);
  const QPoint pixel(offset.x() & ~1, offset.y() & ~1);
  clicks.downs.clear();
  display.Click(placed.x + pixel.x(), placed.y + pixel.y());
  ASSERT_TRUE(WaitUntil([&] { return !clicks.downs.empty(); })) << "no click reached SDL";
  EXPECT_EQ(clicks.downs.front().windowID, frame->SdlWindow());
  EXPECT_EQ(QPoint(clicks.downs.front().x, clicks.downs.front().y), pixel);
}

// The X server moves a window with its pixels: a frame moved inside its form shows what it drew at
// its new place without painting (presenting) again, and SDL's position for it follows.
using MovedFrameTest = ContainerTest;

int CountExposes(void* counted, SDL_Event* event) {
  if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_EXPOSED) ++*static_cast<int*>(counted);
  return 1;
}

TEST_F(MovedFrameTest, ShowsItsPixelsAtItsNewPlaceWithoutAPaint) {
  auto* const area = new QMdiArea;
  auto* const frame = new TSdlFrame;
  frame->SetRendererType(TSdlFrame::rtSoftware);
  QMdiSubWindow* const sub = area->addSubWindow(frame);
  sub->setGeometry(10, 10, 220, 180);
  form->setCentralWidget(area);
  form->show();
  ASSERT_TRUE(WaitUntil([&] { return frame->Available(); }));
  frame->FillColor({0x20, 0xc8, 0x64, 0}, 255);
  frame->Flip();
  ASSERT_TRUE(WaitUntil([&] { return Shown(frame, Middle(InForm(frame))) == FrameColour; }));

  // Paints asked for so far (showing the form) are over, their presents included.
  tk::SyncWindowSystem();
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  int paints = 0;  // the frame delivers SDL an expose at each paint
  SDL_AddEventWatch(CountExposes, &paints);
  sub->move(250, 150);
  EXPECT_TRUE(WaitUntil([&] { return Shown(frame, Middle(InForm(frame))) == FrameColour; }));
  // Whatever the X server sent about the move has been handled.
  tk::SyncWindowSystem();
  QCoreApplication::processEvents();
  SDL_DelEventWatch(CountExposes, &paints);
  EXPECT_EQ(paints, 0);
  ExpectPlaced(frame);
  const xprobe::Geometry placed = display.GeometryOf(frame->winId());
  int x = 0, y = 0;
  SDL_GetWindowPosition(SDL_GetWindowFromID(frame->SdlWindow()), &x, &y);
  EXPECT_EQ(QPoint(x, y), QPoint(placed.x, placed.y));
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<Case, TSdlFrame::TRendererType>>& info) {
  return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) == TSdlFrame::rtSoftware ? "_software" : "_opengl");
}

INSTANTIATE_TEST_SUITE_P(Containers, ContainerTest,
                         ::testing::Combine(::testing::ValuesIn(Cases), ::testing::Values(TSdlFrame::rtSoftware, TSdlFrame::rtOpenGL)),
                         CaseName);

// A scroll that moves a frame partly out of the viewport and back: the X server kept nothing of the
// part that was out of view, and the frame shows its whole picture again, what it presented last
// included (a software frame puts those pixels back without presenting), and what it drew since
// its last Flip when it did (then presented with everything else).
struct ScrolledBack {
  const char* name;
  TSdlFrame::TRendererType type;
  bool drawnSince;
};

class ScrolledBackTest : public ::testing::TestWithParam<ScrolledBack> {
 protected:
  void TearDown() override {
    form.reset();
    testsupport::SyncSdlDisplay();
  }
  // Waits until the frame's window shows every pixel of the target; says where it first differs
  // when it never does.
  ::testing::AssertionResult ShowsTarget(const TSdlFrame* frame, const testsupport::FrameTest::Pixels& target) {
    QImage shown;
    QPoint differs;
    const auto same = [&] {
      shown = display.Grab(frame->winId());
      if (shown.width() != target.pixels.w || shown.height() != target.pixels.h) return false;
      for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
          if ((shown.pixel(x, y) & 0xffffffu) != target.Pixel(x, y)) {
            differs = QPoint(x, y);
            return false;
          }
      return true;
    };
    if (WaitUntil(same)) return ::testing::AssertionSuccess();
    const auto hex = [](std::uint32_t colour) { return QString::number(colour & 0xffffffu, 16).toStdString(); };
    return ::testing::AssertionFailure() << "the window is " << shown.width() << " x " << shown.height() << "; pixel "
                                         << differs.x() << "," << differs.y() << " shows " << hex(shown.pixel(differs))
                                         << ", the target holds " << hex(target.Pixel(differs.x(), differs.y()));
  }

  xprobe::Display display;
  std::unique_ptr<QWidget> form = std::make_unique<QWidget>();
};

TEST_P(ScrolledBackTest, FrameShowsItsWholePictureAgain) {
  const ScrolledBack& which = GetParam();
  form->setWindowFlag(Qt::X11BypassWindowManagerHint);
  form->resize(300, 200);
  auto* const layout = new QVBoxLayout(form.get());
  layout->setContentsMargins(0, 0, 0, 0);
  auto* const area = new QScrollArea;
  layout->addWidget(area);
  auto* const content = new QWidget;
  content->setFixedSize(260, 600);
  auto* const frame = new TSdlFrame(content);
  frame->SetRendererType(which.type);
  frame->setGeometry(10, 40, 200, 120);
  area->setWidget(content);
  form->show();
  ASSERT_TRUE(WaitUntil([&] { return frame->Available(); }));

  // A picture over the whole frame, then a box presented on its own.
  const testsupport::Surface picture = testsupport::Stripes(4, 1, {0xff0000, 0x0000ff, 0x00ff00, 0xffff00});
  sdl::TSdlTexture texture;
  frame->AddTexture(picture.get(), texture);
  frame->DrawTexture(texture);
  frame->Flip();
  frame->DrawBox({30, 10, 40, 90}, {255, 255, 255, 0}, 255);
  const testsupport::FrameTest::Pixels presented = testsupport::FrameTest::ReadBack(frame);
  frame->Flip();
  ASSERT_TRUE(ShowsTarget(frame, presented));
  testsupport::FrameTest::Pixels target = presented;
  if (which.drawnSince) {
    frame->DrawBox({120, 5, 50, 100}, {0, 0, 0, 0}, 255);
    target = testsupport::FrameTest::ReadBack(frame);
  }

  // Scrolled by 100 units: the frame's upper 60 units are out of view, its window cut there.
  QScrollBar* const bar = area->verticalScrollBar();
  const int before = display.GeometryOf(frame->winId()).y;
  bar->setValue(100);
  ASSERT_TRUE(WaitUntil([&] { return display.GeometryOf(frame->winId()).y < before; }));
  testsupport::ProcessEventsFor(std::chrono::milliseconds(100));
  bar->setValue(0);
  ASSERT_TRUE(WaitUntil([&] { return display.GeometryOf(frame->winId()).y == before; }));
  EXPECT_TRUE(ShowsTarget(frame, target));
}

INSTANTIATE_TEST_SUITE_P(Frames, ScrolledBackTest,
                         ::testing::Values(ScrolledBack{"software", TSdlFrame::rtSoftware, false},
                                           ScrolledBack{"software_drawn_since", TSdlFrame::rtSoftware, true},
                                           ScrolledBack{"opengl", TSdlFrame::rtOpenGL, false}),
                         [](const ::testing::TestParamInfo<ScrolledBack>& info) { return std::string(info.param.name); });

// A graphics view draws the widgets it holds into its scene, off the screen: a frame there, given
// to the scene itself or on a widget that is, makes no window of its own (none at the screen's
// corner), says why once, shows its placeholder in the view, and its renderer never becomes
// available.
class GraphicsViewTest : public ::testing::TestWithParam<bool> {};

TEST_P(GraphicsViewTest, FrameMakesNoWindowAndSaysWhy) {
  const bool onAWidget = GetParam();
  xprobe::Display display;
  const std::size_t viewableBefore = display.ViewableWindows().size();
  tk::DebugCapture capture;
  QGraphicsScene scene;
  QGraphicsView view(&scene);
  view.setFrameShape(QFrame::NoFrame);
  view.resize(400, 300);
  Clicks clicks;
  TSdlFrame* const frame = NewFrame(TSdlFrame::rtSoftware, clicks);
  if (onAWidget) {
    auto* const holder = new QWidget;
    holder->resize(300, 200);
    frame->setParent(holder);
    frame->setGeometry(10, 10, 200, 150);
    scene.addWidget(holder);
  } else {
    frame->resize(200, 150);
    scene.addWidget(frame);
  }
  view.show();
  ASSERT_TRUE(WaitUntil([&] { return view.windowHandle() && view.windowHandle()->isExposed(); }));
  testsupport::ProcessEventsFor(std::chrono::milliseconds(300));  // ticks of the frame's timer

  EXPECT_EQ(display.ViewableWindows().size(), viewableBefore + 1) << "a window besides the view's";
  EXPECT_FALSE(frame->Available());
  EXPECT_EQ(capture.Lines(), 1) << capture.Text();
  EXPECT_TRUE(capture.Contains("QGraphicsProxyWidget")) << capture.Text();
  // The placeholder's face, where the frame is in the view.
  const QPoint corner = view.mapFromScene(frame->graphicsProxyWidget() ? QPointF(4, 4) : QPointF(frame->mapTo(frame->window(), QPoint(4, 4))));
  const double ratio = view.devicePixelRatioF();
  EXPECT_TRUE(WaitUntil([&] {
    return display.PixelAt(view.winId(), static_cast<int>(corner.x() * ratio), static_cast<int>(corner.y() * ratio)) == 0x20242c;
  }));
}

INSTANTIATE_TEST_SUITE_P(Scene, GraphicsViewTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "on_a_widget" : "itself"; });

}  // namespace
