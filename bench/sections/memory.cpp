/*
 * Measures how much resident memory stays behind after many window re-creations and after many
 * added textures. Both parts work on the same frame and in the same way: a warm-up, a first
 * reading, many repetitions, a second reading. The difference is then set against a limit.
 */
#include "sections/memory.h"

#include <QWidget>
#include <malloc.h>

#include <fstream>

#include "frame/sdl_frame.h"
#include "message_loop.h"
#include "picture/picture_loader.h"

namespace {

// The second field of statm is the resident size in pages, taken here as 4096 bytes: 2560 pages
// are 10 MiB. Trimming first keeps freed heap memory out of the figure.
double residentBytes() {
  malloc_trim(0);
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * 4096.0;
}

bool waitFor(const std::function<bool()>& condition) { return msgloop::WaitUntil(condition, std::chrono::seconds(10)); }

Row limited(const std::string& name, double measured, double limit, const std::string& unit) {
  return {{name, Fixed(measured, 1) + " " + unit}, Fixed(limit, 1) + " " + unit, measured <= limit};
}

}  // namespace

Section Memory(const std::string& smallPicture) {
  Section section{"Memory", "", {{"measurement", Align::Left}, {"measured"}}, {"limit", Align::Right}};
  QWidget a, b;
  a.resize(200, 200);
  b.resize(200, 200);
  a.show();
  b.show();
  auto frame = std::make_unique<TSdlFrame>(&a);
  frame->SetRendererType(TSdlFrame::rtSoftware);
  frame->setGeometry(0, 0, 160, 160);
  int created = 0;
  frame->OnAvailable = [&](tk::TObject*) { ++created; };
  frame->show();
  waitFor([&] { return created == 1; });
  // The frame starts on a, so round 0 moves it to b and round 1 back. An even count ends on a,
  // which makes the first move of the next call a real change of parent again. Changing the parent
  // hides a widget, hence the show, and the count is read before the move so that the new
  // OnAvailable is not missed.
  const auto recreate = [&](int times) {
    for (int i = 0; i < times; ++i) {
      const int before = created;
      frame->setParent(i % 2 ? &a : &b);
      frame->show();
      waitFor([&] { return created > before; });
    }
  };
  recreate(20);  // warm-up: caches and pools reach their working size
  const double before = residentBytes();
  recreate(200);
  section.rows.push_back(limited("growth over 200 window re-creations", (residentBytes() - before) / 1024.0, 1024.0, "KiB"));

  const sdl::TOwnedSurface surface(sdl::IMG_Load(smallPicture.c_str()));
  sdl::TSdlTexture texture;
  for (int i = 0; i < 20; ++i) frame->AddTexture(surface.get(), texture);
  const double textureStart = residentBytes();
  // Nothing in the loop frees a texture, so the growth divided by 1000 is the cost of one.
  for (int i = 0; i < 1000; ++i) frame->AddTexture(surface.get(), texture);
  const double perTexture = (residentBytes() - textureStart) / 1000.0;
  // The limit is one and a half times the pixels: 64 x 64 x 4 bytes are 16 KiB, so 24 KiB.
  section.rows.push_back(
      limited("per texture over 1000 AddTexture of a 64 x 64 PNG", perTexture / 1024.0, 1.5 * 64 * 64 * 4 / 1024.0, "KiB"));
  return section;
}
