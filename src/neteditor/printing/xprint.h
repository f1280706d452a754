#pragma once
// TXPrint: the printer component through which every printout of the net
// panel goes. Its users work in a unit of their choice (device dots,
// thousandths of an inch, tenths or hundredths of a millimetre; converted
// by xprint_units.h) with margins in that unit; the printer's coordinate
// mapping puts the origin at the top-left margin corner. Fonts are scaled
// into that unit while a job runs, text can be turned, and the whole
// configuration is kept in a record that is written to and read back from
// the printer configuration string of 174 characters.
//
// The printer itself is a TXPrinterDevice: the window layer gives one over
// the system's printers (qt/xprinter_device.h); without installed printers
// the device still offers a canvas to measure on, and the component reports
// no printer and ignores job operations.

#include "neteditor/printing/xprint_units.h"
#include "shared/canvas.h"
#include "shared/enum_set.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zelk {

enum TXPrinterOrientation : std::uint8_t { xpoPortrait, xpoLandscape };
enum TXPrinterCapability : std::uint8_t { xpcCopies, xpcOrientation, xpcCollation };
using TXPrinterCapabilities = EnumSet<TXPrinterCapability, 4>;

// The longest font name and job title a configuration keeps.
inline constexpr std::size_t FontStringLength = 32;
inline constexpr std::size_t TitleStringLength = 63;
// The character set a font has unless told otherwise (the default set).
inline constexpr std::int32_t DefaultCharset = 1;

struct TXPrintConfig {
    bool Valid = false;
    std::int32_t PrinterIndex = 0;
    TScaling Scaling = pscDot;
    std::int32_t MarginLeft = 0;
    std::int32_t MarginTop = 0;
    std::int32_t MarginRight = 0;
    std::int32_t MarginBottom = 0;
    std::int32_t FontCharset = 0;
    TColor FontColor = 0;
    std::int32_t FontHeight = 0;
    std::string FontName;
    TFontPitch FontPitch = fpDefault;
    std::int32_t FontSize = 0;
    TFontStyles FontStyle;
    std::int32_t Copies = 0;
    TXPrinterOrientation Orientation = xpoPortrait;
    std::int32_t Angle10 = 0;
    bool TextRotation = false;
    std::string Title;
    bool operator==(const TXPrintConfig&) const = default;
};

// The coordinate mapping of the printer canvas: the window extents (in the
// user's unit) are shown on the viewport extents (dots), the user's origin
// lies at the viewport origin (dots from the printable area's corner).
struct TXMapping {
    bool Scaled = false;
    std::int32_t WindowExtX = 1, WindowExtY = 1;
    std::int32_t ViewportExtX = 1, ViewportExtY = 1;
    std::int32_t OriginX = 0, OriginY = 0;
    bool operator==(const TXMapping&) const = default;
};

// A printer as the component needs it.
class TXPrinterDevice {
public:
    virtual ~TXPrinterDevice() = default;
    // Number of installed printers; 0 on any error.
    virtual int PrintersInstalled() const = 0;
    virtual std::vector<std::string> Printers() const = 0;
    // Index of the current printer in Printers(); -1: the default one.
    virtual int PrinterIndex() const = 0;
    virtual void SetPrinterIndex(int index) = 0;
    virtual TXDeviceParams DriverParams() const = 0;
    // The printer's canvas while a job runs; between jobs a canvas of the
    // printer's resolution to measure on.
    virtual TCanvas& Canvas() = 0;
    virtual void SetMapping(const TXMapping& mapping) = 0;
    // Starts a job; false when the printer refused it.
    virtual bool BeginDoc(const std::string& title) = 0;
    virtual void EndDoc() = 0;
    virtual void Abort() = 0;
    virtual void NewPage() = 0;
    virtual int PageNumber() const = 0;
    virtual int Copies() const = 0;
    virtual void SetCopies(int copies) = 0;
    virtual TXPrinterOrientation Orientation() const = 0;
    virtual void SetOrientation(TXPrinterOrientation orientation) = 0;
    virtual TXPrinterCapabilities Capabilities() const = 0;
    virtual int ColorDepth() const = 0;
};

class TXPrint {
public:
    // The device is not owned and outlives the component.
    explicit TXPrint(TXPrinterDevice& device);
    TXPrint(const TXPrint&) = delete;
    TXPrint& operator=(const TXPrint&) = delete;

    // --- Properties ---
    TScaling Scaling() const { return FUnits.Scaling; }
    // Not while printing: the margins keep their physical size.
    void SetScaling(TScaling value);
    std::int32_t MarginLeft = 0;
    std::int32_t MarginTop = 0;
    std::int32_t MarginRight = 0;
    std::int32_t MarginBottom = 0;
    // The canvas font (also while no job runs).
    const TFont& GetFont() { return Canvas().Font; }
    // Colour, name, pitch, size and style into the canvas font.
    void SetFont(const TFont& font);
    std::int32_t FontCharset() const { return FFontCharset; }
    std::int32_t Angle10() const { return FAngle10; }
    // Kept modulo 3600; a rotated font follows it.
    void SetAngle10(std::int32_t value);
    // Rotated text on (while Angle10 is not 0) or off.
    void SetTextRotation(bool on);
    bool TextRotation() const { return FRotating; }
    const std::string& GetTitle() const { return FTitle; }
    void SetTitle(const std::string& title) { FTitle = title; }

    // --- Pass-through to the printer (neutral values without one) ---
    bool GetPrinterAvailable() const;
    bool GetPrinting() const { return FPrinting; }
    bool GetAborted() const { return FAborted; }
    int GetCopies() const;
    void SetCopies(int copies);
    std::vector<std::string> GetPrinters() const;
    int GetPageNumber() const;
    int GetCurrentPrinter() const;
    // Also reads the new printer's values.
    void SetCurrentPrinter(int index);
    // The name of the current printer; empty without one.
    std::string PrinterName() const;
    TXPrinterOrientation GetOrientation() const;
    void SetOrientation(TXPrinterOrientation value);
    TXPrinterCapabilities GetPrinterCapabilities() const;
    int GetColorDepth() const;
    int PrintersInstalled() const;

    // --- Geometry ---
    void DriverParams();
    std::int32_t DpiX() const { return FUnits.Params.DpiX; }
    std::int32_t DpiY() const { return FUnits.Params.DpiY; }
    // The user's unit and dots, and the least margins, as the scaling and
    // the current printer's values give them.
    const TXUnits& Units() const { return FUnits; }
    // Usable width and height in the current unit (after SetupPrinter).
    std::int32_t PrintWidth() const { return FPrintWidth; }
    std::int32_t PrintHeight() const { return FPrintHeight; }
    // Computes the usable size and sets the coordinate mapping.
    void SetupPrinter();
    static TRect XBounds(std::int32_t Left, std::int32_t Top, std::int32_t Width,
                         std::int32_t Height);

    // --- Jobs ---
    // The printer's canvas; the own canvas of the device between jobs.
    TCanvas& Canvas();
    // Starts a job (nothing without printer): the printer's values read,
    // printing, mapping and fonts set up. False when no job began.
    bool BeginDoc();
    // Lays out as a job would (values, mapping, font scaling) without
    // starting one, to measure a page; ClosePrinting ends it.
    void BeginLayout();
    void EndDoc();
    void Abort();
    void NewPage();
    // The canvas font back as before the job; printing ends.
    void ClosePrinting();

    // --- Fonts ---
    void SetFontSize(std::int32_t size);
    std::int32_t FontSize() const { return FFontSize; }
    void SelectFont(const TFont& font);
    // The absolute height of the canvas font in the current unit.
    std::int32_t FontHeight();

    // --- Configuration ---
    TXPrintConfig GetConfig() const;
    // Only a valid record and not while printing.
    void SetConfig(const TXPrintConfig& config);
    // The printer configuration string; empty for an invalid record or a
    // number that does not fit its field.
    static std::string ConfigToStr(const TXPrintConfig& config);
    // Reads the string over a configuration (GetConfig, invalid).
    TXPrintConfig StrToConfig(const std::string& text) const;
    static TXPrintConfig StrToConfig(const std::string& text, TXPrintConfig start);

private:
    // Printing from here on: mapping and font scaling set up, the font saved.
    void StartPrinting();
    void SetAngleText();
    void UnsetAngleText();
    TXPrinterDevice& FDevice;
    TXUnits FUnits;
    std::int32_t FPrintWidth = 0;
    std::int32_t FPrintHeight = 0;
    std::int32_t FFontCharset = DefaultCharset;
    TFont FSavedFont;
    bool FFontSaved = false;
    std::int32_t FFontSize = 8;
    std::int32_t FAngle10 = 0;
    bool FRotating = false;
    bool FPrinting = false;
    bool FJob = false;
    bool FAborted = false;
    std::string FTitle;
};

// Lays the printer out as a job would for a scope, unless it prints already.
class TXPrintLayout {
public:
    explicit TXPrintLayout(TXPrint& printer) : FPrinter(printer), FBegan(!printer.GetPrinting()) {
        if (FBegan) FPrinter.BeginLayout();
    }
    ~TXPrintLayout() {
        if (FBegan) FPrinter.ClosePrinting();
    }
    TXPrintLayout(const TXPrintLayout&) = delete;
    TXPrintLayout& operator=(const TXPrintLayout&) = delete;

private:
    TXPrint& FPrinter;
    bool FBegan;
};

}  // namespace zelk
