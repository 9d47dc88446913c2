// Recipe of fsrs_reference.txt: `npm install ts-fsrs` in a scratch folder, then
// `node fsrs_reference.js > fsrs_reference.txt` there. Each line: sequence,
// elapsed days before the review, grade (1 again, 3 good), the recall predicted
// at that moment, and the stability and difficulty after the review.
const { fsrs } = require('ts-fsrs');

const model = fsrs();
const sequences = [
  [[0, 3], [3, 3], [8, 3], [20, 3], [60, 3], [150, 3]],
  [[0, 1], [1, 1], [1, 3], [2, 3], [5, 1], [1, 3], [4, 3]],
  [[0, 3], [0, 3], [0, 1], [0, 3], [1, 3]],
  [[0, 1], [0, 1], [0, 1], [1, 1], [1, 1], [1, 1], [2, 1], [3, 1]],
  [[0, 3], [400, 1], [1, 3], [30, 3], [3650, 3]],
  [[0, 3], [1, 3], [1, 3], [1, 3], [1, 3], [1, 3], [1, 3], [1, 3], [1, 3], [1, 3]],
  [[0, 1], [7, 3], [0, 1], [0, 3], [14, 3], [2, 1]],
];
sequences.forEach((steps, n) => {
  let state = null;
  for (const [days, grade] of steps) {
    const recall = state ? model.forgetting_curve(days, state.stability) : 0;
    state = model.next_state(state, days, grade);
    console.log([n + 1, days, grade, recall, state.stability, state.difficulty].join(' '));
  }
});
