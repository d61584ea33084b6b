//! The memory every bank type holds, and what they share.

use std::alloc::{self, Layout};
use std::ptr::NonNull;

use seriesfilters_sys as sys;

use crate::{Error, NanPolicy};

/// A bank's memory: `layout.size()` bytes aligned to `SERIESFILTERS_BANK_ALIGNMENT`, owned here
/// and made a bank by an initialiser.
pub(crate) struct BankMemory {
    memory: NonNull<u8>,
    layout: Layout,
    symbols: usize,
}

// SAFETY: the memory holds no pointers and belongs to this value alone; the library's calls on
// it touch nothing else, so it may move to another thread.
unsafe impl Send for BankMemory {}
// SAFETY: every method that changes the bank takes `&mut self`; the library allows calls that
// only read a bank (the ones taking `&self` here) to run at the same time.
unsafe impl Sync for BankMemory {}

pub(crate) fn status_error(status: i32) -> Error {
    if status == sys::SERIESFILTERS_BANK_BUSY {
        Error::Busy
    } else {
        Error::Library {
            status,
            message: crate::bank_status_text(status),
        }
    }
}

impl BankMemory {
    /// A bank of `symbols` symbols: `bytes` from `<Name>BankBytes`, and `init`, the
    /// `<Name>BankInit` call with the checked parameter arrays.
    pub(crate) fn new(
        symbols: usize,
        bytes: impl FnOnce(i32) -> i64,
        init: impl FnOnce(*mut sys::SeriesFilterBank, i32) -> i32,
        nan: NanPolicy,
    ) -> Result<Self, Error> {
        let count = crate::check::count("symbols", symbols)?;
        let refused = |message: &str| Error::Argument {
            argument: "symbols".to_owned(),
            message: message.to_owned(),
        };
        if count < 1 {
            return Err(refused("a bank holds at least one symbol"));
        }
        let size = usize::try_from(bytes(count)).map_err(|_| refused("too many symbols"))?;
        let align = sys::SERIESFILTERS_BANK_ALIGNMENT as usize;
        let layout =
            Layout::from_size_align(size, align).map_err(|_| refused("too many symbols"))?;
        // SAFETY: the size is positive (a bank has a header).
        let memory = NonNull::new(unsafe { alloc::alloc_zeroed(layout) })
            .unwrap_or_else(|| alloc::handle_alloc_error(layout));
        let mut bank = BankMemory {
            memory,
            layout,
            symbols,
        };
        let status = init(bank.raw_mut(), count);
        if status != 0 {
            return Err(status_error(status));
        }
        bank.set_nan_policy(nan)?;
        Ok(bank)
    }

    pub(crate) fn symbols(&self) -> usize {
        self.symbols
    }

    pub(crate) fn raw(&self) -> *const sys::SeriesFilterBank {
        self.memory.as_ptr().cast()
    }

    pub(crate) fn raw_mut(&mut self) -> *mut sys::SeriesFilterBank {
        self.memory.as_ptr().cast()
    }

    pub(crate) fn symbol(&self, symbol: usize) -> Result<i32, Error> {
        if symbol < self.symbols {
            Ok(symbol as i32)
        } else {
            Err(Error::Argument {
                argument: "symbol".to_owned(),
                message: format!(
                    "the bank has symbols 0 to {}, not {symbol}",
                    self.symbols - 1
                ),
            })
        }
    }

    fn tick_arguments(
        &self,
        bars: &[f32],
        present: Option<&[bool]>,
        values: &[f32],
    ) -> Result<*const u8, Error> {
        crate::check::length("bars", self.symbols, bars.len())?;
        crate::check::length("values", self.symbols, values.len())?;
        match present {
            Some(present) => {
                crate::check::length("present", self.symbols, present.len())?;
                // A bool is one byte holding 0 or 1, which the library reads as its flags.
                Ok(present.as_ptr().cast())
            }
            None => Ok(std::ptr::null()),
        }
    }

    pub(crate) fn update(
        &mut self,
        bars: &[f32],
        present: Option<&[bool]>,
        values: &mut [f32],
    ) -> Result<usize, Error> {
        let present = self.tick_arguments(bars, present, values)?;
        values.fill(f32::NAN);
        // SAFETY: bars, values and present (or null) hold one element per symbol, as the bank's
        // header says; the call reads bars and present, writes values and the bank only.
        let stored = unsafe {
            sys::SeriesFilterBankUpdate(
                self.raw_mut(),
                bars.as_ptr(),
                present,
                values.as_mut_ptr(),
                std::ptr::null_mut(),
            )
        };
        usize::try_from(stored).map_err(|_| status_error(stored))
    }

    pub(crate) fn peek(
        &self,
        bars: &[f32],
        present: Option<&[bool]>,
        values: &mut [f32],
    ) -> Result<usize, Error> {
        let present = self.tick_arguments(bars, present, values)?;
        values.fill(f32::NAN);
        // SAFETY: as for update; the bank is only read.
        let stored = unsafe {
            sys::SeriesFilterBankPeek(
                self.raw(),
                bars.as_ptr(),
                present,
                values.as_mut_ptr(),
                std::ptr::null_mut(),
            )
        };
        usize::try_from(stored).map_err(|_| status_error(stored))
    }

    pub(crate) fn reset(&mut self, symbol: usize) -> Result<(), Error> {
        let symbol = self.symbol(symbol)?;
        // SAFETY: the symbol lies inside the bank; the call writes only the bank.
        let status = unsafe { sys::SeriesFilterBankReset(self.raw_mut(), symbol) };
        if status == 0 {
            Ok(())
        } else {
            Err(status_error(status))
        }
    }

    pub(crate) fn bars(&self, symbol: usize) -> Result<u64, Error> {
        let symbol = self.symbol(symbol)?;
        // SAFETY: the bank is only read.
        let bars = unsafe { sys::SeriesFilterBankBars(self.raw(), symbol) };
        u64::try_from(bars).map_err(|_| status_error(bars as i32))
    }

    pub(crate) fn nan_policy(&self) -> NanPolicy {
        // SAFETY: the bank is only read.
        NanPolicy::from_code(unsafe { sys::SeriesFilterBankNanPolicy(self.raw()) })
    }

    pub(crate) fn set_nan_policy(&mut self, nan: NanPolicy) -> Result<(), Error> {
        // SAFETY: the call writes only the bank.
        let status = unsafe { sys::SeriesFilterBankSetNanPolicy(self.raw_mut(), nan.code()) };
        if status == 0 {
            Ok(())
        } else {
            Err(status_error(status))
        }
    }

    pub(crate) fn get_stream(&self, symbol: usize) -> Result<sys::SeriesFilterStream, Error> {
        let symbol = self.symbol(symbol)?;
        let mut stream = sys::SeriesFilterStream::ZEROED;
        // SAFETY: the bank is only read; the call writes only `stream`.
        let status = unsafe { sys::SeriesFilterBankGetStream(self.raw(), symbol, &mut stream) };
        if status == 0 {
            Ok(stream)
        } else {
            Err(status_error(status))
        }
    }

    pub(crate) fn set_stream(
        &mut self,
        symbol: usize,
        stream: &sys::SeriesFilterStream,
    ) -> Result<(), Error> {
        let symbol = self.symbol(symbol)?;
        // SAFETY: the stream is only read; the call writes only the bank.
        let status = unsafe { sys::SeriesFilterBankSetStream(self.raw_mut(), symbol, stream) };
        if status == 0 {
            Ok(())
        } else {
            Err(status_error(status))
        }
    }

    pub(crate) fn save(&self) -> Result<Vec<u8>, Error> {
        // SAFETY: the bank is only read.
        let size = unsafe { sys::SeriesFilterBankSavedBytes(self.raw()) };
        let length = usize::try_from(size).map_err(|_| status_error(size as i32))?;
        let mut bytes = vec![0u8; length];
        // SAFETY: `bytes` holds `size` bytes, the only ones the call writes.
        let written = unsafe { sys::SeriesFilterBankSave(self.raw(), bytes.as_mut_ptr(), size) };
        let written = usize::try_from(written).map_err(|_| status_error(written as i32))?;
        bytes.truncate(written);
        Ok(bytes)
    }

    pub(crate) fn restore(&mut self, bytes: &[u8]) -> Result<(), Error> {
        // SAFETY: `bytes` holds bytes.len() bytes, only read; the call writes only the bank and
        // leaves it as it was when it refuses.
        let status = unsafe {
            sys::SeriesFilterBankRestore(self.raw_mut(), bytes.as_ptr(), bytes.len() as i64)
        };
        match status {
            sys::SERIESFILTERS_RESTORED => Ok(()),
            sys::SERIESFILTERS_STREAM_BAD_STATE | sys::SERIESFILTERS_BANK_BUSY => {
                Err(status_error(status))
            }
            _ => Err(Error::Saved {
                status,
                message: crate::bank_status_text(status),
            }),
        }
    }
}

impl Clone for BankMemory {
    fn clone(&self) -> Self {
        // SAFETY: the layout is the one this bank was allocated with, of positive size.
        let memory = NonNull::new(unsafe { alloc::alloc(self.layout) })
            .unwrap_or_else(|| alloc::handle_alloc_error(self.layout));
        // SAFETY: both blocks hold layout.size() bytes and are distinct; `&self` means no call
        // changes the source meanwhile, and a bank holds no pointers, so its copy is a bank.
        unsafe {
            std::ptr::copy_nonoverlapping(self.memory.as_ptr(), memory.as_ptr(), self.layout.size())
        };
        BankMemory {
            memory,
            layout: self.layout,
            symbols: self.symbols,
        }
    }
}

impl Drop for BankMemory {
    fn drop(&mut self) {
        // SAFETY: allocated with this layout, and freed once.
        unsafe { alloc::dealloc(self.memory.as_ptr(), self.layout) }
    }
}
