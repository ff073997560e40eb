// Text layout, in the faces the text is set in (SvgFonts.h):
//
// - Lines lie as far apart as SvgSpacing says: the paragraph's leading, its
//   first line its space before below the line before (at the top of a
//   column neither counts).
// - The first baseline of a column lies the line's largest ascent below the
//   column's top; a line whose baseline would fall below the column's
//   bottom goes to the next column, then to the next linked frame (its
//   descent may hang out of the frame, as the drawings' previews show it);
//   what fits no frame is not set.
// - Lines break after spaces, and anywhere between CJK characters, where the
//   measured width of the words (SvgTextWidth: kerned advances) passes the
//   column width less the indents; a word longer than a whole line is
//   broken between letters.
// - The first line of a paragraph starts at the first-line indent from the
//   left indent (a hanging one no further left than the column), the others
//   at the left indent, which is measured from the column's left edge.
// - A tab moves on to the paragraph's next tab stop (measured from the
//   column's left edge), the text after it starting at a left stop, ending
//   at a right or decimal one, centred on a centred one; a line with tabs
//   is not justified.
// - The lines beside a drop cap start after it; it stands at the start of
//   the first one, on the baseline of the last one it spans.
// - Justified lines share the column's spare width out between their words,
//   all but a paragraph's last line (force-justified: every line).
#include "convert/svg/text/SvgLayout.h"

#include "convert/svg/text/SvgSpacing.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace convert {

namespace {
struct Fragment {
    std::string text;
    const SvgCharStyle* style;
};

struct Token {
    std::vector<Fragment> parts;
    double width = 0;
    double trailing = 0; // width of the spaces at its end
    bool tab = false;    // a tab: its width is where its stop is
};

bool IsCjkLead(unsigned char c0, unsigned char c1, unsigned char c2) {
    // U+2E80 and above among three-byte sequences (E2 BA 80 ...).
    if (c0 < 0xE2 || c0 > 0xEF)
        return false;
    uint32_t cp = (uint32_t(c0 & 0x0F) << 12) | (uint32_t(c1 & 0x3F) << 6) | (c2 & 0x3F);
    return cp >= 0x2E80 && cp < 0xFF61;
}

size_t CharLength(const std::string& s, size_t i) {
    unsigned char c = s[i];
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    return std::min(n, s.size() - i);
}

// Tokens that lines may break after.
std::vector<Token> Tokenise(const SvgParagraph& p) {
    std::vector<Token> out;
    Token cur;
    bool spaces = false; // cur ends in spaces
    auto add = [&](std::string_view text, const SvgCharStyle* style, bool space) {
        if (!cur.parts.empty() && cur.parts.back().style == style)
            cur.parts.back().text += text;
        else
            cur.parts.push_back({std::string(text), style});
        spaces = space;
    };
    // A word is measured whole, so that its letters kern; the spaces after it
    // are what the whole is wider than the word.
    auto finish = [&]() {
        if (cur.parts.empty())
            return;
        double lastWidth = 0;
        for (const Fragment& f : cur.parts) {
            lastWidth = SvgTextWidth(f.text, *f.style);
            cur.width += lastWidth;
        }
        const Fragment& last = cur.parts.back();
        size_t end = last.text.find_last_not_of(' ');
        if (end == std::string::npos)
            cur.trailing = lastWidth;
        else if (end + 1 < last.text.size())
            cur.trailing = lastWidth - SvgTextWidth(last.text.substr(0, end + 1), *last.style);
        out.push_back(std::move(cur));
        cur = Token();
        spaces = false;
    };
    // Characters of one kind that follow each other (spaces, or the letters
    // of a word) go in at once: they start and end no token.
    auto sameKind = [](const std::string& t, size_t j, bool space) {
        size_t m = CharLength(t, j);
        if (m == 1 && t[j] == '\t')
            return false;
        if (m == 3 && IsCjkLead(t[j], t[j + 1], t[j + 2]))
            return false;
        return (m == 1 && t[j] == ' ') == space;
    };
    for (const SvgTextPiece& piece : p.pieces) {
        const std::string& t = piece.text;
        for (size_t i = 0; i < t.size();) {
            size_t n = CharLength(t, i);
            bool space = n == 1 && t[i] == ' ';
            bool cjk = n == 3 && IsCjkLead(t[i], t[i + 1], t[i + 2]);
            if (n == 1 && t[i] == '\t') {
                finish();
                Token tab;
                tab.tab = true;
                tab.parts.push_back({"", &piece.style});
                out.push_back(std::move(tab));
                i += n;
                continue;
            }
            if (!space && spaces)
                finish();
            size_t end = i + n;
            if (cjk) {
                finish();
            } else {
                while (end < t.size() && sameKind(t, end, space))
                    end += CharLength(t, end);
            }
            add(std::string_view(t).substr(i, end - i), &piece.style, space);
            if (cjk)
                finish();
            i = end;
        }
    }
    finish();
    return out;
}

// How far a tab at tokens[at] moves the pen from x (from the column's left
// edge): to the next stop, the text up to the next tab (or the end) set
// after it, centred on it or ending at it as the stop says; a tab past the
// last stop is a space.
double TabAdvance(const SvgParagraph& p, const std::vector<Token>& tokens, size_t at, double x,
                  double columnWidth) {
    const SvgCharStyle& style = *tokens[at].parts.front().style;
    double segment = 0;
    for (size_t k = at + 1; k < tokens.size() && !tokens[k].tab; ++k) {
        bool lastOfSegment = k + 1 == tokens.size() || tokens[k + 1].tab;
        segment += tokens[k].width - (lastOfSegment ? tokens[k].trailing : 0);
    }
    auto stopAfter = [&](double from, SvgParagraph::Tab& stop) {
        for (const SvgParagraph::Tab& t : p.tabs)
            if (t.position > from + 1e-6) {
                stop = t;
                return true;
            }
        if (!p.tabs.empty())
            return false;
        stop.position = (std::floor(from / 36 + 1e-9) + 1) * 36; // every half inch
        stop.alignment = 0;
        return stop.position < columnWidth;
    };
    SvgParagraph::Tab stop;
    for (double from = x; stopAfter(from, stop); from = stop.position) {
        double shift = stop.alignment == 1 ? segment / 2 : stop.alignment >= 2 ? segment : 0;
        double advance = stop.position - shift - x;
        if (advance >= 0)
            return advance;
    }
    return SvgTextWidth(" ", style);
}

// A token broken into pieces that each fit width (at least one character).
std::vector<Token> SplitToken(const Token& token, double width) {
    std::vector<Token> out;
    Token cur;
    for (const Fragment& f : token.parts) {
        for (size_t i = 0; i < f.text.size();) {
            size_t n = CharLength(f.text, i);
            std::string ch = f.text.substr(i, n);
            double w = SvgTextWidth(ch, *f.style);
            if (!cur.parts.empty() && cur.width + w > width) {
                out.push_back(std::move(cur));
                cur = Token();
            }
            if (!cur.parts.empty() && cur.parts.back().style == f.style)
                cur.parts.back().text += ch;
            else
                cur.parts.push_back({ch, f.style});
            cur.width += w;
            i += n;
        }
    }
    if (!cur.parts.empty())
        out.push_back(std::move(cur));
    if (!out.empty())
        out.back().trailing = token.trailing;
    return out;
}

double MaxAscent(const std::vector<SvgTextPiece>& pieces) {
    double a = 0;
    for (const SvgTextPiece& p : pieces)
        a = std::max(a, SvgAscent(p.style));
    return a > 0 ? a : 12 * 0.9;
}

// The pieces of a line, the trailing spaces of the line dropped. With place,
// every word is its own piece and starts gets its x (from x, each word as
// estimated times room, plus gap between words); otherwise pieces of one
// style are joined and starts holds NaN.
std::vector<SvgTextPiece> PiecesOf(const std::vector<Token>& tokens, bool place, double x,
                                   double gap, double room, std::vector<double>& starts) {
    std::vector<SvgTextPiece> out;
    std::vector<const SvgCharStyle*> styles;
    starts.clear();
    bool afterTab = false;
    for (const Token& t : tokens) {
        if (t.tab) {
            x += t.width;
            afterTab = true;
            continue;
        }
        bool first = true;
        for (const Fragment& f : t.parts) {
            bool placed = (place || afterTab) && first;
            if (!placed && !styles.empty() && styles.back() == f.style) {
                out.back().text += f.text;
                continue;
            }
            out.push_back({f.text, *f.style});
            styles.push_back(f.style);
            starts.push_back(placed ? x : std::nan(""));
            first = false;
        }
        afterTab = false;
        x += t.width * room + gap;
    }
    while (!out.empty()) {
        std::string& s = out.back().text;
        while (!s.empty() && s.back() == ' ')
            s.pop_back();
        if (!s.empty() || out.size() == 1)
            break;
        out.pop_back();
        starts.pop_back();
    }
    return out;
}
} // namespace

std::vector<SvgLaidLine> SvgLayOutArtistic(const SvgStory& story) {
    std::vector<SvgLaidLine> out;
    double baseline = 0;
    bool first = true;
    for (const SvgParagraph& p : story.paragraphs) {
        double h = SvgLineSpacing(p.pieces, p);
        if (!first)
            baseline -= h;
        first = false;
        SvgLaidLine line;
        line.baseline = baseline;
        line.anchor = p.alignment == 1 ? 1 : p.alignment == 2 ? 2 : 0;
        line.pieces = p.pieces;
        out.push_back(std::move(line));
    }
    return out;
}

std::vector<SvgLaidLine> SvgLayOutStory(const SvgStory& story,
                                        const std::vector<SvgTextFrame>& frames) {
    std::vector<SvgLaidLine> out;
    size_t frame = 0, column = 0;
    auto skipEmpty = [&]() {
        while (frame < frames.size() && column >= frames[frame].columns.size()) {
            ++frame;
            column = 0;
        }
    };
    skipEmpty();
    bool atTop = true;
    double baseline = 0, pending = 0;

    for (const SvgParagraph& whole : story.paragraphs) {
        if (frame >= frames.size())
            break;
        // The lines beside a drop cap are set as if it were not there.
        const SvgTextPiece* dropCap = SvgDropCap(whole);
        SvgParagraph withoutCap;
        if (dropCap) {
            withoutCap = whole;
            withoutCap.pieces.erase(withoutCap.pieces.begin());
        }
        const SvgParagraph& p = dropCap ? withoutCap : whole;
        double capWidth = 0, capPitch = 0;
        size_t capLines = 0, linesSet = 0;
        if (dropCap) {
            capWidth = SvgTextWidth(dropCap->text, dropCap->style) + 0.15 * SvgParagraphSize(p);
            capPitch = SvgLineSpacing({p.pieces.front()}, p);
            capLines = SvgDropCapLines(*dropCap, capPitch);
        }
        std::vector<Token> tokens = Tokenise(p);
        size_t next = 0;
        bool firstLine = true;
        bool emptyParagraph = tokens.empty();
        while ((next < tokens.size() || emptyParagraph) && frame < frames.size()) {
            const SvgTextFrame& f = frames[frame];
            auto [left, right] = f.columns[column];
            // The first-line indent is counted from the left indent; even a
            // hanging first line stays in the column.
            double indent = firstLine ? std::max(0.0, p.leftIndent + p.firstIndent) : p.leftIndent;
            if (linesSet < capLines)
                indent += capWidth;
            double x0 = left + indent, x1 = right - p.rightIndent;
            double avail = std::max(x1 - x0, 1.0);
            // Fill the line.
            const size_t lineStart = next;
            const Token saved = next < tokens.size() ? tokens[next] : Token();
            std::vector<Token> line;
            double width = 0;
            bool tabbed = false; // a line with tabs keeps them where they stop
            while (next < tokens.size()) {
                if (tokens[next].tab) {
                    tokens[next].width = TabAdvance(p, tokens, next, indent + width, right - left);
                    tabbed = true;
                }
                const Token& t = tokens[next];
                if (line.empty() && !t.tab && t.width - t.trailing > avail) {
                    std::vector<Token> pieces = SplitToken(t, avail);
                    line.push_back(pieces.front());
                    width = pieces.front().width;
                    if (pieces.size() > 1) {
                        Token rest;
                        for (size_t k = 1; k < pieces.size(); ++k)
                            for (Fragment& fr : pieces[k].parts)
                                rest.parts.push_back(fr);
                        for (size_t k = 1; k < pieces.size(); ++k)
                            rest.width += pieces[k].width;
                        rest.trailing = t.trailing;
                        tokens[next] = rest;
                    } else {
                        ++next;
                    }
                    break;
                }
                if (!line.empty() && width + t.width - t.trailing > avail)
                    break;
                width += t.width;
                line.push_back(t);
                ++next;
            }
            std::vector<double> starts;
            std::vector<SvgTextPiece> pieces = PiecesOf(line, false, x0, 0, 1, starts);
            if (pieces.empty()) {
                pieces.push_back(p.pieces.empty() ? SvgTextPiece()
                                                  : SvgTextPiece{"", p.pieces.front().style});
                starts.push_back(std::nan(""));
            }
            double h = firstLine ? SvgFirstLineAdvance(p, pieces) : SvgLineSpacing(pieces, p);
            double candidate = atTop ? f.top - MaxAscent(pieces) : baseline - h - pending;
            if (!atTop && candidate < f.bottom) {
                ++column;
                skipEmpty();
                atTop = true;
                pending = 0;
                if (frame >= frames.size())
                    break;
                // The line is set again in the new column, with its width.
                next = lineStart;
                if (lineStart < tokens.size())
                    tokens[lineStart] = saved;
                continue;
            }
            baseline = candidate;
            atTop = false;
            pending = 0;
            SvgLaidLine laid;
            laid.frame = frame;
            laid.baseline = baseline;
            bool last = next >= tokens.size();
            double natural = line.empty() ? 0 : width - line.back().trailing;
            double gap = 0;
            switch (p.alignment) {
            case 1:
                laid.anchor = 1;
                laid.x = (x0 + x1) / 2;
                break;
            case 2:
                laid.anchor = 2;
                laid.x = x1;
                break;
            case 3:
            case 4:
                laid.x = x0;
                if ((!last || p.alignment == 4) && line.size() > 1 && !tabbed)
                    gap = std::max(0.0, avail - natural) / double(line.size() - 1);
                break;
            default:
                laid.x = x0;
            }
            // Unjustified text flows from its aligned edge in whatever font
            // draws it.
            if (gap > 0)
                pieces = PiecesOf(line, true, x0, gap, 1, starts);
            laid.starts = std::move(starts);
            laid.pieces = std::move(pieces);
            if (dropCap && linesSet == 0) {
                // It stands at the start of the first line and sits on the
                // baseline of the last line it spans.
                SvgLaidLine cap;
                cap.frame = frame;
                cap.x = x0 - capWidth;
                cap.baseline = baseline - double(capLines - 1) * capPitch;
                cap.pieces = {*dropCap};
                cap.starts = {std::nan("")};
                out.push_back(std::move(cap));
            }
            out.push_back(std::move(laid));
            ++linesSet;
            firstLine = false;
            emptyParagraph = false;
        }
        pending += SvgSpaceAfter(p);
    }
    return out;
}

} // namespace convert
