using System;
using System.Globalization;

namespace SeriesFilters
{
    /// <summary>
    /// What the Save and Restore of a stream and of a bank share: the saved form's bytes as the
    /// library writes them, and the refusal of bytes that are not this object's saved form, with
    /// the library's reason and, where it says only "other parameters", what differs. Each
    /// object gives the calls of its own kind.
    /// </summary>
    internal abstract class SavedState
    {
        // The statuses of a restore that refuse the bytes; any other failing status is the
        // object's or the library's fault, not the caller's.
        private static readonly int[] Refusals =
        {
            NativeMethods.SavedWrongSize, NativeMethods.SavedDamaged,
            NativeMethods.SavedOtherVersion, NativeMethods.SavedOtherPlatform,
            NativeMethods.SavedOtherFilter, NativeMethods.SavedOtherParameters,
        };

        private readonly string noun;
        private readonly NanPolicy nan;
        private readonly bool sizeVaries;

        /// <param name="noun">"stream" or "bank", as the messages say it.</param>
        /// <param name="nan">The object's policy.</param>
        /// <param name="sizeVaries">Whether the saved form's size depends on the object (a
        /// bank's on its symbols); a stream's is fixed and the library's text gives it.</param>
        protected SavedState(string noun, NanPolicy nan, bool sizeVaries)
        {
            this.noun = noun;
            this.nan = nan;
            this.sizeVaries = sizeVaries;
        }

        /// <summary>The size of the object's saved form, in bytes.</summary>
        protected abstract long Size();

        /// <summary>Writes the saved form into <paramref name="saved"/>, which has
        /// <see cref="Size"/> bytes: the library's count of bytes written, or its status.</summary>
        protected abstract long Write(byte[] saved);

        /// <summary>Restores the object from <paramref name="saved"/>, which is not empty: the
        /// library's status.</summary>
        protected abstract int Read(byte[] saved);

        /// <summary>Whether <paramref name="saved"/> restores into a copy of the object made
        /// with the policy <paramref name="other"/>.</summary>
        protected abstract bool Fits(byte[] saved, NanPolicy other);

        /// <summary>The library's words for a refusing status.</summary>
        protected abstract string StatusText(int status);

        /// <summary>What a failing status that does not refuse the bytes throws.</summary>
        protected abstract Exception Failure(long status);

        /// <summary>The object as the messages name it.</summary>
        protected abstract string Description();

        internal byte[] Save()
        {
            long size = Size();
            if (size > int.MaxValue)
                throw new InvalidOperationException(
                    "seriesfilters: the saved form of this " + noun + " is larger than an array " +
                    "holds");
            var saved = new byte[size];
            long written = Write(saved);
            if (written != size)
                throw Failure(written);
            return saved;
        }

        internal void Restore(byte[] saved)
        {
            if (saved == null)
                throw new ArgumentNullException("saved");
            int status = saved.Length == 0 ? NativeMethods.SavedWrongSize : Read(saved);
            if (status == NativeMethods.Restored)
                return;
            if (Array.IndexOf(Refusals, status) < 0)
                throw Failure(status);
            throw new ArgumentException(
                Description() + " refused the saved state: " + Reason(status, saved), "saved");
        }

        private string Reason(int status, byte[] saved)
        {
            string reason = StatusText(status);
            // A fixed size is the library's to check: its text gives it.
            long size = sizeVaries ? Size() : saved.Length;
            bool otherParameters = status == NativeMethods.SavedOtherParameters;
            NanPolicy other = nan == NanPolicy.Skip ? NanPolicy.Propagate : NanPolicy.Skip;
            if (otherParameters && saved.Length != size)
                return "the saved " + noun + " has another number of symbols";
            if (otherParameters && Fits(saved, other))
                return "the saved " + noun + " was made with NanPolicy." + NanPolicies.Text(other);
            if (saved.Length != size)
                return string.Format(
                    CultureInfo.InvariantCulture, "{0} (it has {1} bytes, a saved state of this " +
                                                      "{2} {3})",
                    status != NativeMethods.SavedWrongSize ? reason
                    : saved.Length < size ? "the saved " + noun + " is too short"
                                          : "the saved " + noun + " is too long",
                    saved.Length, noun, size);
            return reason;
        }
    }
}
