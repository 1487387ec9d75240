/*
 * Maps each named colour to a colour resolved against a palette, mostly by palette role and
 * sometimes with a fixed alpha. The one-argument form uses the application's current palette.
 * isDarkPalette chooses between two fixed greys, and randomColor draws an opaque colour from a
 * per-thread generator.
 */
#include "ui/shared_colors.h"

#include <QGuiApplication>

#include <cstdint>
#include <random>

namespace ui {
namespace {

// The colour comes in by value, so the caller's colour is not changed.
QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

}  // namespace

bool isDarkPalette(const QPalette& palette)
{
    // Example: a window colour of lightness 0.2 counts as dark, and one of 0.9 as light.
    return palette.color(QPalette::Window).lightnessF() < 0.5;
}

QColor sharedColor(SharedColor name, const QPalette& palette)
{
    switch (name) {
    case SharedColor::lightText: return withAlpha(Qt::white, 0.6);
    case SharedColor::darkText: return QColor(Qt::black);
    case SharedColor::label: return palette.color(QPalette::WindowText);
    case SharedColor::secondaryLabel: return palette.color(QPalette::PlaceholderText);
    case SharedColor::tertiaryLabel: return withAlpha(palette.color(QPalette::WindowText), 0.3);
    case SharedColor::quaternaryLabel: return withAlpha(palette.color(QPalette::WindowText), 0.18);
    case SharedColor::translucentWhite: return withAlpha(Qt::white, 0.2);
    case SharedColor::white: return QColor(Qt::white);
    case SharedColor::systemBackground: return palette.color(QPalette::Window);
    case SharedColor::secondarySystemBackground: return palette.color(QPalette::AlternateBase);
    case SharedColor::tertiarySystemBackground: return palette.color(QPalette::Base);
    case SharedColor::separator: return palette.color(QPalette::Mid);
    case SharedColor::link: return palette.color(QPalette::Link);
    // Fixed greys rather than a palette role, chosen by the window colour's lightness.
    case SharedColor::systemGray2: return isDarkPalette(palette) ? QColor(0x63, 0x63, 0x66) : QColor(0xae, 0xae, 0xb2);
    case SharedColor::accent: return palette.color(QPalette::Highlight);
    }
    // Reached only for a value outside the enumeration; it falls back to the label colour.
    return palette.color(QPalette::WindowText);
}

QColor sharedColor(SharedColor name)
{
    return sharedColor(name, QGuiApplication::palette());
}

QColor randomColor()
{
    // One generator per thread: no lock, and no shared state between windows.
    thread_local std::mt19937_64 generator{std::random_device{}()};
    // A double holds every k / 2⁵³ exactly, so each channel is exact until the cast to float.
    constexpr std::uint64_t steps = std::uint64_t{1} << 53;
    std::uniform_int_distribution<std::uint64_t> draw(0, steps);
    const auto channel = [&] { return double(draw(generator)) / double(steps); };
    // Three separate draws are made in this order, one for each channel.
    const double red = channel(), green = channel(), blue = channel();
    return QColor::fromRgbF(float(red), float(green), float(blue), 1.0f);
}

}  // namespace ui
