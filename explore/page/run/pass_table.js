"use strict";
// One run's table of passes (e.passes in its box e["pass-box"]): a row per
// pass, its held value, where it went down, its compares and swaps, the
// current pass's row marked, and the worst case's sum under it
// (e["pass-sum"]). Only the rows in view are built, and a spacer above and
// below stands for the rest.

export function makePassTable(e, model) {
  let rowsUpTo = 0; // the table shows passes 0 .. rowsUpTo - 1
  let rowHeight = 0;
  let headHeight = 0;
  let shownPass = -1;
  let built = ""; // the rows built, so that a scroll that shows the same builds nothing
  const spacers = [0, 1].map(() => {
    const row = document.createElement("tr");
    row.className = "spacer";
    row.setAttribute("aria-hidden", "true");
    row.appendChild(document.createElement("td")).colSpan = 5;
    return row;
  });
  function drawRows(all) {
    const box = e["pass-box"];
    if (!box) {
      return;
    }
    let first = 0;
    let end = rowsUpTo;
    if (!all && rowHeight > 0) {
      first = Math.max(0, Math.floor(box.scrollTop / rowHeight) - 10);
      end = Math.min(rowsUpTo, first + Math.ceil(box.clientHeight / rowHeight) + 20);
    } else if (!all) {
      end = Math.min(rowsUpTo, 40);
    }
    const key = [first, end, rowsUpTo, shownPass, rowHeight].join();
    if (key === built) {
      return;
    }
    built = key;
    const body = e.passes.tBodies[0];
    body.textContent = "";
    body.appendChild(spacers[0]);
    for (let p = first; p < end; ++p) {
      const row = body.insertRow();
      row.setAttribute("aria-rowindex", String(p + 2));
      for (const cell of [p + 1, model.held[p], model.down[p] + 1, model.passCompares[p], model.passSwaps[p]]) {
        row.insertCell().textContent = String(cell);
      }
      if (p === shownPass) {
        row.className = "current";
        row.setAttribute("aria-current", "true");
      }
    }
    body.appendChild(spacers[1]);
    if (rowHeight === 0 && end > first) {
      rowHeight = body.rows[1].getBoundingClientRect().height;
      headHeight = e.passes.tHead.getBoundingClientRect().height;
    }
    spacers[0].style.height = first * rowHeight + "px";
    spacers[1].style.height = (rowsUpTo - end) * rowHeight + "px";
    e.passes.setAttribute("aria-rowcount", String(rowsUpTo + 1));
  }
  let rowsFrame = 0;
  if (e["pass-box"]) {
    e["pass-box"].addEventListener("scroll", () => {
      if (rowsFrame === 0) {
        rowsFrame = requestAnimationFrame(() => {
          rowsFrame = 0;
          drawRows();
        });
      }
    });
  }

  // The current pass's row, brought into view in the box when the pass changes.
  function showPass(p) {
    const box = e["pass-box"];
    if (rowHeight === 0) {
      drawRows(); // which measures a row
    }
    if (p !== shownPass && p >= 0 && p < rowsUpTo && rowHeight > 0) {
      const top = headHeight + p * rowHeight;
      if (top < box.scrollTop + headHeight || top + rowHeight > box.scrollTop + box.clientHeight) {
        box.scrollTop = top - box.clientHeight / 2;
      }
    }
    shownPass = p;
    drawRows();
  }

  return {
    // Shows the passes as step s has them; while the reader predicts, only
    // the passes already played, since the rest would give the answers away.
    show(s, predicting) {
      if (!e.passes) {
        return;
      }
      rowsUpTo = !predicting ? model.P : s.pass < 0 ? 0 : s.passEnds ? s.pass + 1 : s.pass;
      if (e["pass-note"]) {
        e["pass-note"].hidden = rowsUpTo === model.P;
      }
      showPass(s.pass);
      // This run's own compares, pass by pass, only once the table shows them all.
      e["pass-sum"].textContent = model.passSum(rowsUpTo === model.P);
    },
    // Builds the rows in view again, at another size.
    redraw() {
      built = "";
      drawRows();
    },
    // Empties it for a new input, scrolled to the top.
    reset() {
      shownPass = -1;
      built = "";
      rowsUpTo = 0;
      if (e["pass-box"]) {
        e["pass-box"].scrollTop = 0;
      }
    },
  };
}
