/*
 * Turns the printer's byte stream into PDF pages with cairo. write() hands the bytes to the
 * PageFeed, which reports back through character() and endPage(); characters are gathered as
 * glyphs and drawn when their page ends, and cairo passes the PDF bytes through toSink() to the
 * caller's sink. The first failure is kept and ends the document. finish() has to be called to
 * complete the PDF, since destroying the object alone does not store the rest.
 */
#include "device/print/pages.h"

#include <array>
#include <cairo-pdf.h>
#include <cairo.h>
#include <vector>

#include "text/text.h"

namespace tov::device {

namespace {

// Columns are placed at a fixed cellWidth, so the font must be monospaced.
constexpr char kFontFamily[] = "DejaVu Sans Mono";

std::string characterOf(std::uint8_t b) {
  return text::cp437ToUtf8(std::string_view(reinterpret_cast<const char*>(&b), 1));
}

}  // namespace

struct PdfPages::Impl final : Paper {
  Sink sink;
  std::string title;
  std::string error;
  bool failed = false;
  bool finished = false;
  bool sinkClosed = false;  // after finish or when abandoned: nothing more reaches the sink

  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  cairo_scaled_font_t* font = nullptr;  // owned by cr
  double cellWidth = 6, left = 0, ascent = 8;
  std::array<unsigned long, 256> glyph{};
  std::array<bool, 256> glyphKnown{};
  std::array<bool, 256> glyphMissing{};

  // Refers back to this Impl, which therefore has to stay at one address; PdfPages holds it by
  // pointer and cannot be copied.
  PageFeed feed{*this};
  // The current page's characters, drawn in one go when the page is complete.
  std::vector<cairo_glyph_t> glyphs;
  std::vector<cairo_text_cluster_t> clusters;
  std::string utf8;

  static cairo_status_t toSink(void* closure, const unsigned char* data, unsigned int length) {
    auto* self = static_cast<Impl*>(closure);
    if (self->sinkClosed || !self->sink(data, length)) return CAIRO_STATUS_WRITE_ERROR;
    return CAIRO_STATUS_SUCCESS;
  }

  bool fail(std::string why) {
    // A later failure does not overwrite the first reason, which is the one error() gives.
    if (!failed) error = std::move(why);
    failed = true;
    return false;
  }

  bool checkCairo() {
    if (failed) return false;
    cairo_status_t st = cr ? cairo_status(cr) : CAIRO_STATUS_SUCCESS;
    if (st == CAIRO_STATUS_SUCCESS && surface) st = cairo_surface_status(surface);
    if (st == CAIRO_STATUS_SUCCESS) return true;
    return fail(st == CAIRO_STATUS_WRITE_ERROR ? "cannot store the PDF"
                                               : std::string("cairo: ") + cairo_status_to_string(st));
  }

  // The document is made when there is something to put on paper, so an empty job makes none.
  bool ensureSurface() {
    if (surface) return !failed;
    surface = cairo_pdf_surface_create_for_stream(&Impl::toSink, this, PageLayout::kWidth,
                                                  PageLayout::kHeight);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Tovertal");
    cr = cairo_create(surface);
    cairo_select_font_face(cr, kFontFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, PageLayout::kFontSize);
    cairo_set_source_rgb(cr, 0, 0, 0);
    if (!checkCairo()) return false;
    font = cairo_get_scaled_font(cr);
    cairo_font_extents_t fe;
    cairo_scaled_font_extents(font, &fe);
    ascent = fe.ascent;
    cairo_text_extents_t te;
    cairo_scaled_font_text_extents(font, "M", &te);
    if (te.x_advance > 0) cellWidth = te.x_advance;
    // Centres the block of columns on the sheet; cellWidth is the advance of M, or still 6 when
    // the font reports none.
    left = (PageLayout::kWidth - PageLayout::kColumns * cellWidth) / 2;
    return checkCairo();
  }

  unsigned long glyphOf(std::uint8_t b) {
    if (glyphKnown[b]) return glyph[b];
    // Set before the lookup, so a byte whose lookup fails is not looked up again.
    glyphKnown[b] = true;
    glyph[b] = 0;
    const std::string character = characterOf(b);
    cairo_glyph_t* found = nullptr;
    int count = 0;
    if (cairo_scaled_font_text_to_glyphs(font, 0, 0, character.c_str(),
                                         static_cast<int>(character.size()),
                                         &found, &count, nullptr, nullptr, nullptr) ==
            CAIRO_STATUS_SUCCESS &&
        count == 1)
      glyph[b] = found[0].index;
    cairo_glyph_free(found);
    // A character the font lacks prints as a question mark rather than an empty box.
    if (glyph[b] == 0 && b != '?') {
      glyph[b] = glyphOf('?');
      glyphMissing[b] = true;
    }
    return glyph[b];
  }

  bool endPage() override {
    if (!ensureSurface()) return false;
    // A page without characters skips the drawing but still gets its sheet from cairo_show_page.
    if (!glyphs.empty()) {
      cairo_show_text_glyphs(cr, utf8.data(), static_cast<int>(utf8.size()), glyphs.data(),
                             static_cast<int>(glyphs.size()), clusters.data(),
                             static_cast<int>(clusters.size()), cairo_text_cluster_flags_t(0));
    }
    cairo_show_page(cr);
    glyphs.clear();
    clusters.clear();
    utf8.clear();
    return checkCairo();
  }

  bool character(int line, int column, std::uint8_t b) override {
    if (!ensureSurface()) return false;
    const unsigned long index = glyphOf(b);
    // Cairo places a glyph by its baseline, so the ascent is added to the top of the line.
    glyphs.push_back({index, left + column * cellWidth,
                      PageLayout::kTop + line * PageLayout::kLineHeight + ascent});
    // The cluster ties these UTF-8 bytes to one glyph, so the PDF's text can be searched and
    // copied; a character the font lacks is stored as the '?' that is printed.
    const std::string character = glyphMissing[b] ? "?" : characterOf(b);
    utf8 += character;
    clusters.push_back({static_cast<int>(character.size()), 1});
    return true;
  }

  void close() {
    if (!surface) return;
    // Destroying an unfinished surface makes cairo write out the rest of the PDF, so the sink is
    // shut before that.
    sinkClosed = true;
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    cr = nullptr;
    surface = nullptr;
  }
};

PdfPages::PdfPages(Sink sink, std::string title) : impl_(std::make_unique<Impl>()) {
  impl_->sink = std::move(sink);
  impl_->title = std::move(title);
}

PdfPages::~PdfPages() { impl_->close(); }

bool PdfPages::write(std::string_view bytes) {
  Impl& m = *impl_;
  // Writing after finish() also marks the object failed, so a later finish() returns false.
  if (m.failed || m.finished) return m.fail("the document is complete");
  return m.feed.write(bytes);
}

bool PdfPages::finish() {
  Impl& m = *impl_;
  if (m.failed) return false;
  if (m.finished) return true;
  if (!m.feed.finish()) return false;
  m.finished = true;
  // Nothing was put on paper, so there is no document and the sink got no bytes.
  if (!m.surface) return true;
  // Cairo writes the end of the PDF here, so the status is read after this step and before close()
  // drops the surface.
  cairo_surface_finish(m.surface);
  const bool ok = m.checkCairo();
  m.close();
  return ok;
}

int PdfPages::pages() const { return impl_->feed.pages(); }

const std::string& PdfPages::error() const { return impl_->error; }

}  // namespace tov::device
