// What a status of the module's streams and banks means, in the library's words, each text read
// from the module once.
import { SAVED_WRONG_SIZE } from "./generated/constants.mjs";
import { library, u8 } from "./memory.mjs";

const statusTexts = new Map();
const bankStatusTexts = new Map();
function textOf(texts, status, of) {
  let text = texts.get(status);
  if (text === undefined) {
    const at = of(status);
    text = String.fromCharCode(...u8.subarray(at, u8.indexOf(0, at)));
    texts.set(status, text);
  }
  return text;
}
export const statusText = (status) =>
  textOf(statusTexts, status, library.SeriesFilterStreamStatusText);
// A module built before the library had bank texts words them as a stream's (whose size
// text is a stream's).
export const bankStatusText = (status) => {
  if (library.SeriesFilterBankStatusText) {
    return textOf(bankStatusTexts, status, library.SeriesFilterBankStatusText);
  }
  if (status === SAVED_WRONG_SIZE) return "the saved bank is not of this bank's size";
  return statusText(status).replace("saved stream", "saved bank");
};
