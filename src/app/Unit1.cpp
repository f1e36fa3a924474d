#include "Unit1.h"

#include "ui_Unit1.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <mutex>
#include <new>
#include <optional>
#include <thread>
#include <utility>

#include "toolkit/debug_output.h"
#include "toolkit/exceptions.h"
#include "toolkit/guard.h"

namespace {

// The stored layout was designed on a screen of 120 pixels per inch with a 13-pixel form font
// whose text height was 16 pixels.
constexpr int DesignedPixelsPerInch = 120;
constexpr int DesignedFontPixels = 13;
constexpr int DesignedTextHeight = 16;

// A load that takes longer than this shows a busy cursor; one that takes longer than
// ShowProgressAfter shows how far it got in the form's caption.
constexpr std::chrono::milliseconds ShowBusyAfter{200};
constexpr std::chrono::milliseconds ShowProgressAfter{500};

}  // namespace

// A picture being decoded on a thread of its own, so that the window stays responsive. The
// texture is made on the frame's renderer by the form, on the user-interface thread, once the
// picture is there. Destroying the load asks the thread to stop and never waits for it: a read
// from a stalled file system may hold it for minutes. The thread touches nothing but what it
// shares with the load, which it keeps alive itself, and tells the form of the end only while the
// form still listens.
class TForm1::TPictureLoad {
 public:
  TPictureLoad(TForm1* form, std::string path, const sdl::TPictureBudget& budget)
      : FName(QFileInfo(QString::fromStdString(path)).fileName()),
        FStarted(std::chrono::steady_clock::now()),
        FShared(std::make_shared<Shared>()) {
    FShared->form = form;
    std::thread([shared = FShared, path = std::move(path), budget] {
      sdl::TDecodeControl control;
      control.cancel = &shared->cancel;
      control.progress = [&shared](std::uint64_t done, std::uint64_t total) {
        shared->percent.store(total ? static_cast<int>(done * 100 / total) : 0, std::memory_order_relaxed);
      };
      sdl::TLoadedPicture picture = sdl::LoadPicture(path.c_str(), budget, control);
      const std::lock_guard guard(shared->lock);
      shared->picture = std::move(picture);
      // Told through the form's message loop, or seen by its watch should even that fail.
      if (TForm1* const listening = shared->form) {
        try {
          QMetaObject::invokeMethod(listening, [listening] { listening->LoadFinished(); }, Qt::QueuedConnection);
        } catch (const std::bad_alloc&) {
        }
      }
    }).detach();
  }
  ~TPictureLoad() {
    FShared->cancel = true;
    const std::lock_guard guard(FShared->lock);
    FShared->form = nullptr;
  }
  TPictureLoad(const TPictureLoad&) = delete;
  TPictureLoad& operator=(const TPictureLoad&) = delete;

  const QString& Name() const { return FName; }
  int Percent() const { return FShared->percent.load(std::memory_order_relaxed); }
  std::chrono::steady_clock::duration Running() const { return std::chrono::steady_clock::now() - FStarted; }
  // The picture, or why there is none, once the thread is done with it.
  std::optional<sdl::TLoadedPicture> TakePicture() {
    const std::lock_guard guard(FShared->lock);
    return std::exchange(FShared->picture, std::nullopt);
  }

 private:
  // What the thread and the load share; the picture is handed over through it.
  struct Shared {
    std::atomic<bool> cancel{false};
    std::atomic<int> percent{0};
    std::mutex lock;
    TForm1* form = nullptr;                      // under `lock`: the form to tell; none once the load is given up
    std::optional<sdl::TLoadedPicture> picture;  // under `lock`
  };

  QString FName;
  std::chrono::steady_clock::time_point FStarted;
  std::shared_ptr<Shared> FShared;
};

TForm1::TForm1(QWidget* parent)
    : tk::TForm(parent),
      OpenDialog1(this),
      FLayout(std::make_unique<Ui::Form1>()),
      FDrops([this](std::vector<std::string> files) { FilesDropped(std::move(files)); }) {
  FLayout->setupUi(this);
  SdlFrame1 = FLayout->SdlFrame1;
  Button1 = FLayout->Button1;
  OpenDialog1.Filter = "PNG files|*.png";
  Button1->OnClick = [this](tk::TObject* sender) { Button1Click(sender); };
  SdlFrame1->OnAvailable = [this](tk::TObject*) { FDrops.Accept(SdlFrame1->SdlWindow()); };
  FLoadWatch.setInterval(std::chrono::milliseconds(100));
  connect(&FLoadWatch, &QTimer::timeout, this, [this] { ShowLoading(); });
  ScaleLayout(DesignedPixelsPerInch, DesignedFontPixels, DesignedTextHeight);
}

// A load still running is given up here, before the frame goes.
TForm1::~TForm1() { FLoad.reset(); }

// Closing the window ends the program: what is still being loaded, or waits to be, is given up
// (the frame's window is gone with the form's, nothing could be drawn).
void TForm1::closeEvent(QCloseEvent* event) {
  tk::TForm::closeEvent(event);
  if (event->isAccepted()) GiveUpLoads();
}

void TForm1::GiveUpLoads() {
  FDropped.clear();
  FLoad.reset();
  FLoadWatch.stop();
}

// Loads a PNG of the user's choice in the background; when it is there, adds it to the frame's
// textures, draws it over the whole frame and presents it, so it shows at once (on a compositing
// desktop nothing else would make the frame paint again). Cancelling does nothing; a file that
// cannot be loaded is reported with the loader's reason. While one load runs, the button does
// not start another.
void TForm1::Button1Click(tk::TObject*) {
  if (Loading() || !OpenDialog1.Execute()) return;
  StartLoad(OpenDialog1.FileName);
}

void TForm1::FilesDropped(std::vector<std::string> files) {
  FDropped.insert(FDropped.end(), files.begin(), files.end());
  LoadNextDropped();
}

void TForm1::LoadNextDropped() {
  if (Loading() || FDropped.empty()) return;
  const std::string path = std::move(FDropped.front());
  FDropped.pop_front();
  StartLoad(path);
}

void TForm1::StartLoad(const std::string& path) {
  // Pictures must fit the frame's textures, and no picture may take more than the budget's memory.
  const sdl::TPictureBudget budget = sdl::TPictureBudget::ForTextures(SdlFrame1->MaxTextureSize());
  FLoad = std::make_unique<TPictureLoad>(this, path, budget);
  FCaption = windowTitle();
  Button1->setEnabled(false);
  FLoadWatch.start();
}

// Polls the running load: its end (should the thread's word not have come through), a busy cursor
// after a moment, the progress in the caption for long loads.
void TForm1::ShowLoading() {
  LoadFinished();
  if (!FLoad) return;
  const auto running = FLoad->Running();
  if (running >= ShowBusyAfter && cursor().shape() != Qt::BusyCursor) setCursor(Qt::BusyCursor);
  if (running >= ShowProgressAfter)
    setWindowTitle(QStringLiteral("%1 - loading %2: %3%").arg(FCaption, FLoad->Name()).arg(FLoad->Percent()));
}

// Takes the picture over once it is loaded: the frame keeps a picture's pixels as its texture,
// so that a large picture is held once. A load that ends after the form closed, or after the
// frame lost its window, has nowhere to go and is dropped without a word.
void TForm1::LoadFinished() {
  if (!FLoad) return;
  std::optional<sdl::TLoadedPicture> picture = FLoad->TakePicture();
  if (!picture) return;
  const std::string name = FLoad->Name().toStdString();
  FLoad.reset();
  FLoadWatch.stop();
  unsetCursor();
  setWindowTitle(FCaption);
  Button1->setEnabled(true);
  if (SdlFrame1->SdlWindow() == 0) {
    GiveUpLoads();
    return;
  }
  if (picture->surface && !picture->damagedEnd.empty())
    tk::OutputDebugString(name + " is drawn, though the file is damaged after its pixels: " + picture->damagedEnd);
  tk::Guarded([&] {
    if (!picture->surface) throw tk::Exception("Cannot load " + name + ": " + picture->error);
    Show(std::move(picture->surface));
  });
  LoadNextDropped();
}

// Adds the picture to the frame's textures, draws it over the whole frame and presents it. Only
// the picture shown is kept: the texture of the one it replaces is freed (its entry in Textures
// stays, naming nothing), and so is a new one that could not be drawn, so that any number of
// loads holds one picture.
void TForm1::Show(sdl::TOwnedSurface picture) {
  sdl::TSdlTexture texture;
  const std::int32_t index = SdlFrame1->AddTexture(std::move(picture), texture);
  try {
    SdlFrame1->DrawTexture(SdlFrame1->Textures()[index]);
    SdlFrame1->Flip();
  } catch (...) {
    texture.Free();
    throw;
  }
  FShown.Free();
  FShown = texture;
}
