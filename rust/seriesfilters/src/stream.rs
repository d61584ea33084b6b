//! The state every stream type holds, and what they share.

use seriesfilters_sys as sys;

use crate::{Error, NanPolicy};

/// One filter's stream: the library's plain block of bytes, which holds no pointers.
#[derive(Clone)]
pub(crate) struct StreamState {
    state: sys::SeriesFilterStream,
}

fn library_error(status: i32) -> Error {
    Error::Library {
        status,
        message: crate::stream_status_text(status),
    }
}

impl StreamState {
    /// A stream made by `init` (a `<Name>StreamInit` with the checked parameters), with the
    /// NaN policy.
    pub(crate) fn new(
        init: impl FnOnce(*mut sys::SeriesFilterStream) -> i32,
        nan: NanPolicy,
    ) -> Result<Self, Error> {
        let mut stream = StreamState {
            state: sys::SeriesFilterStream::ZEROED,
        };
        let status = init(&mut stream.state);
        if status != 0 {
            return Err(library_error(status));
        }
        // SAFETY: the state is a live, initialised stream; the call reads and writes only it.
        let status = unsafe { sys::SeriesFilterStreamSetNanPolicy(&mut stream.state, nan.code()) };
        if status != 0 {
            return Err(library_error(status));
        }
        Ok(stream)
    }

    /// The raw state, for a bank's `GetStream` and `SetStream`.
    pub(crate) fn raw(&self) -> &sys::SeriesFilterStream {
        &self.state
    }

    pub(crate) fn from_raw(state: sys::SeriesFilterStream) -> Self {
        StreamState { state }
    }

    #[inline]
    pub(crate) fn update(&mut self, x: f32) -> f32 {
        let mut y = f32::NAN;
        // SAFETY: the state is owned here and `y` a live float; the library takes any bytes of
        // a state without undefined behaviour and writes only `y` and the state.
        // Where the bar gets no value (or the state were bad), `y` is left alone: NaN.
        unsafe { sys::SeriesFilterStreamUpdate(&mut self.state, x, &mut y) };
        y
    }

    #[inline]
    pub(crate) fn peek(&self, x: f32) -> f32 {
        let mut y = f32::NAN;
        // SAFETY: as for update; the state is only read.
        // Where the bar gets no value (or the state were bad), `y` is left alone: NaN.
        unsafe { sys::SeriesFilterStreamPeek(&self.state, x, &mut y) };
        y
    }

    pub(crate) fn update_many(&mut self, input: &[f32], output: &mut [f32]) -> Result<(), Error> {
        crate::check::length("output", input.len(), output.len())?;
        let count = crate::check::count("input", input.len())?;
        output.fill(f32::NAN);
        // SAFETY: both slices hold `count` elements and do not overlap; the call reads
        // input[0..count], writes output[0..count] and the state, nothing else.
        let status = unsafe {
            sys::SeriesFilterStreamUpdateMany(
                &mut self.state,
                input.as_ptr(),
                count,
                output.as_mut_ptr(),
            )
        };
        if status < 0 {
            return Err(library_error(status));
        }
        Ok(())
    }

    pub(crate) fn bars(&self) -> u64 {
        // SAFETY: the state is only read.
        let bars = unsafe { sys::SeriesFilterStreamBars(&self.state) };
        u64::try_from(bars).unwrap_or(0)
    }

    pub(crate) fn nan_policy(&self) -> NanPolicy {
        // SAFETY: the state is only read.
        let code = unsafe { sys::SeriesFilterStreamNanPolicy(&self.state) };
        NanPolicy::from_code(code)
    }

    pub(crate) fn save(&self) -> Result<Vec<u8>, Error> {
        let mut bytes = vec![0u8; sys::SERIESFILTERS_SAVED_STREAM_BYTES as usize];
        // SAFETY: `bytes` holds the `size` bytes passed; the call writes only those.
        let written = unsafe {
            sys::SeriesFilterStreamSave(&self.state, bytes.as_mut_ptr(), bytes.len() as i32)
        };
        if written < 0 {
            return Err(library_error(written));
        }
        bytes.truncate(written as usize);
        Ok(bytes)
    }

    pub(crate) fn restore(&mut self, bytes: &[u8]) -> Result<(), Error> {
        let size = i32::try_from(bytes.len()).unwrap_or(i32::MAX);
        if size as usize != bytes.len() {
            let status = sys::SERIESFILTERS_SAVED_WRONG_SIZE;
            return Err(Error::Saved {
                status,
                message: crate::stream_status_text(status),
            });
        }
        // SAFETY: `bytes` holds `size` bytes, only read; the call writes only the state, and
        // leaves it as it was when it refuses.
        let status =
            unsafe { sys::SeriesFilterStreamRestore(&mut self.state, bytes.as_ptr(), size) };
        match status {
            sys::SERIESFILTERS_RESTORED => Ok(()),
            sys::SERIESFILTERS_STREAM_BAD_STATE => Err(library_error(status)),
            _ => Err(Error::Saved {
                status,
                message: crate::stream_status_text(status),
            }),
        }
    }
}
