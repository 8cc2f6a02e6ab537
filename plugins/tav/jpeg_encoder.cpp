/*
 * Turns bottom-up RGBA read-back rows into a JPEG held in memory through libjpeg.
 * EncodeJpegBottomUp checks the size, clamps the quality and calls Compress. Compress points a
 * compressor at a buffer that libjpeg allocates, then feeds it the rows from last to first. Any
 * libjpeg error jumps back through a setjmp/longjmp trap, and the trap's message is returned to be
 * logged. The caller frees the buffer whether compression succeeded or not.
 */
#include "plugins/tav/jpeg_encoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include "shared/debug/debug.h"

namespace Tav {

namespace {

// libjpeg's default error handler ends the process; this one returns to the caller instead.
struct ErrorTrap {
    // Must stay the first member, because TrapError casts the error manager's address back to the
    // whole ErrorTrap.
    jpeg_error_mgr manager;
    jmp_buf back;
    char message[JMSG_LENGTH_MAX];
};

// Installed as error_exit, so it never returns: it formats libjpeg's message into the trap and
// jumps back to the setjmp in Compress.
void TrapError(j_common_ptr info) {
    ErrorTrap* trap = reinterpret_cast<ErrorTrap*>(info->err);
    (*info->err->format_message)(info, trap->message);
    longjmp(trap->back, 1);
}

// Only plain C state lives between setjmp and longjmp, so no destructor is ever skipped.
bool Compress(const uint8_t* rgba, int width, int height, int quality, unsigned char** bytes, unsigned long* size,
              char* message) {
    jpeg_compress_struct info;
    ErrorTrap trap;
    info.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = TrapError;
    trap.message[0] = '\0';
    // A nonzero return here means TrapError jumped back, so the compressor is destroyed and the
    // message copied for the caller.
    if (setjmp(trap.back)) {
        jpeg_destroy_compress(&info);
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", trap.message);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, bytes, size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    // With JCS_EXT_RGBX the fourth byte of each pixel is ignored, so RGBA rows go in unchanged.
    info.input_components = 4;
    info.in_color_space = JCS_EXT_RGBX;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    // The fast integer DCT trades a little accuracy for speed.
    info.dct_method = JDCT_IFAST;
    jpeg_start_compress(&info, TRUE);
    const size_t stride = static_cast<size_t>(width) * 4;
    // Example: with height 3, scanlines 0, 1 and 2 read buffer rows 2, 1 and 0.
    while (info.next_scanline < info.image_height) {
        // The picture's top row is the last one read back.
        JSAMPROW row = const_cast<JSAMPROW>(rgba + stride * (info.image_height - 1 - info.next_scanline));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

bool EncodeJpegBottomUp(const uint8_t* rgba, int width, int height, int quality, std::string* out) {
    // 65500 matches libjpeg's largest dimension, so oversized pictures are refused before libjpeg
    // sees them.
    if (rgba == nullptr || width <= 0 || height <= 0 || width > 65500 || height > 65500) return false;
    if (quality < 1) quality = 1;
    if (quality > 100) quality = 100;
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    char message[JMSG_LENGTH_MAX] = "";
    bool ok = Compress(rgba, width, height, quality, &bytes, &size, message);
    if (ok) out->assign(reinterpret_cast<const char*>(bytes), size);
    // bytes may already have been allocated when an error jumped out, so it is freed on both
    // paths; free does nothing on null.
    std::free(bytes);
    if (!ok) Log(kLogError, "WebServer", "JPEG encoding failed: %s", message);
    return ok;
}

}  // namespace Tav
