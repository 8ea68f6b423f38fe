/*
 * Exercises the worker that makes slide pictures, using real files in a scratch folder. An order
 * goes in through prepare, and take hands back the picture or raises the error met while making
 * it. The cases cover a failure crossing to the taker, a take that does not match what was
 * prepared, and a worker destroyed with an order outstanding. Expected pictures are computed in
 * the test itself and compared whole.
 */
#include "show/slide_picture_worker.h"

#include "base/error.h"
#include "base/file.h"
#include "imaging/bmp_file.h"
#include "imaging/resample.h"
#include "imaging/scratch_folder.h"

#include <doctest/doctest.h>
#include "fakes/solid_jpeg.h"

#include <string>

using namespace ssaver;
using ssaver::test::ScratchFolder;

namespace {

// Each byte is the shade plus 0 to 6, varying by column and row: shade 10 gives 10 to 16 and shade
// 90 gives 90 to 96, so two pictures cannot be confused and a shifted row would not match.
Bitmap shaded(int width, int height, std::uint8_t shade) {
    Bitmap b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * 3; ++x) b.row(y)[x] = static_cast<std::uint8_t>(shade + (x + y) % 7);
    return b;
}

PictureOrder bitmapOrder(const std::string& path, int fitWidth = 0, int fitHeight = 0) {
    PictureOrder order;
    order.path = path;
    order.fitWidth = fitWidth;
    order.fitHeight = fitHeight;
    return order;
}

}  // namespace

TEST_CASE("picture worker: what making a picture raises reaches the taker as it was raised") {
    ScratchFolder folder;
    const std::string broken = folder.file("broken.bmp"), missing = folder.file("missing.bmp");
    writeBmpFile(folder.file("good.bmp"), shaded(8, 6, 50));
    {
        // The inner scope ends the File's life before the worker is given the path.
        File out(broken, File::Mode::CreateOrReplace);
        out.write("BM nonsense", 11);
    }
    SlidePictureWorker worker;
    worker.prepare(bitmapOrder(broken), Frame());
    CHECK_THROWS_WITH_AS(worker.take(bitmapOrder(broken)), "Bitmap image is not valid", AppError);
    worker.prepare(bitmapOrder(missing), Frame());
    try {
        worker.take(bitmapOrder(missing));
        FAIL("no error");
    } catch (const InOutError& e) {
        CHECK(e.code() == 2);  // File not found
    }
    // The thread goes on after a failure.
    worker.prepare(bitmapOrder(folder.file("good.bmp")), Frame());
    CHECK(worker.take(bitmapOrder(folder.file("good.bmp"))).screen == shaded(8, 6, 50));
}

TEST_CASE("picture worker: an order taken without being prepared, or for another picture, is made at the take") {
    ScratchFolder folder;
    writeBmpFile(folder.file("a.bmp"), shaded(20, 10, 10));
    writeBmpFile(folder.file("b.bmp"), shaded(20, 10, 90));
    SlidePictureWorker worker;
    CHECK(worker.take(bitmapOrder(folder.file("a.bmp"))).screen == shaded(20, 10, 10));

    worker.prepare(bitmapOrder(folder.file("a.bmp")), Frame());
    const PreparedPicture b = worker.take(bitmapOrder(folder.file("b.bmp")));
    CHECK(b.screen == shaded(20, 10, 90));
    CHECK_FALSE(b.wasFitted);

    // The same file for another window size is another order.
    worker.prepare(bitmapOrder(folder.file("a.bmp"), 40, 30), Frame());
    // Prepared for 40 by 30 but taken for 30 by 20, so a picture matched by path alone would fail
    // the comparison with the 30 by 20 resample below.
    const PreparedPicture fitted = worker.take(bitmapOrder(folder.file("a.bmp"), 30, 20));
    Bitmap expected(30, 20);
    Bitmap source = shaded(20, 10, 10);
    resampleBSpline(source.view(), expected.view());
    CHECK(fitted.wasFitted);
    CHECK(fitted.screen == expected);
    CHECK(fitted.fitted.empty());  // not kept: the order was not for writing
}

TEST_CASE("picture worker: a worker destroyed while it makes a picture stops once it is made") {
    ScratchFolder folder;
    const std::string photo = folder.file("photo.jpg");
    {
        const std::string bytes = testing::solidJpeg(3000, 2000, 77);
        File out(photo, File::Mode::CreateOrReplace);
        out.write(bytes.data(), bytes.size());
    }
    for (const bool alsoTaken : {false, true}) {
        CAPTURE(alsoTaken);
        // Declared inside the loop so that its destructor runs on each pass, once with the order
        // never taken and once after another take. The large JPEG makes it likely that work is
        // still going on then.
        SlidePictureWorker worker;
        PictureOrder order;
        order.path = photo;
        order.jpeg = true;
        order.fitWidth = 1920;
        order.fitHeight = 1080;
        worker.prepare(order, Frame());
        if (alsoTaken) {
            // Another order while the first is in the making: that one waits, then this one is made.
            CHECK_THROWS_AS(worker.take(bitmapOrder(folder.file("none.bmp"))), InOutError);
        }
    }
}
