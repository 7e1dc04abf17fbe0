// Zoom and hover over a channel's chart with dygraphs. Without this script, or without
// dygraphs, the page keeps the server's SVG picture of the same chart.
"use strict";

function zidaveChartRows(lists) {
  const rows = [];
  const add = (time, column, value) => {
    const row = [new Date(time), null, null, null, null];
    row[column] = value;
    rows.push(row);
  };
  for (const list of lists) {
    for (const r of list.records) {
      if (list.index >= 12) {
        add(r.date + "T" + r.minTime, 1, r.min);
        add(r.date + "T" + r.maxTime, 2, r.max);
      } else if (list.index < 4 && r.event === 3) {
        add(r.time, 3, r.value);
      } else if (list.index >= 4 && list.index < 8 && r.event === 3) {
        add(r.time, 4, r.value);
      }
    }
  }
  rows.sort((a, b) => a[0] - b[0]);
  return rows;
}

function zidaveChart(figure) {
  if (typeof Dygraph === "undefined")
    return;
  fetch(figure.dataset.records, { credentials: "same-origin" })
    .then((response) => (response.ok ? response.json() : Promise.reject(response.status)))
    .then((json) => {
      const rows = zidaveChartRows(json.lists);
      if (rows.length === 0)
        return;
      const channel = json.settings.channels[json.lists[0].channel - 1];
      const lines = [channel.nominal, channel.nominal * channel.lowSetpoint / 100,
                     channel.nominal * channel.highSetpoint / 100];
      const target = document.createElement("div");
      target.className = "interactive-chart";
      figure.appendChild(target);
      figure.classList.add("interactive");
      new Dygraph(target, rows, {
        labels: ["Дата", "Минимум", "Максимум", "Провал", "Выход за допуск"],
        colors: ["#1f5fbf", "#c03030", "#d01010", "#e08000"],
        connectSeparatedPoints: true,
        series: {
          "Провал": { strokeWidth: 0, drawPoints: true, pointSize: 4 },
          "Выход за допуск": { strokeWidth: 0, drawPoints: true, pointSize: 4 },
        },
        ylabel: "Напряжение, В",
        legend: "follow",
        underlayCallback: (canvas, area, graph) => {
          canvas.save();
          canvas.setLineDash([4, 4]);
          canvas.strokeStyle = "#606060";
          for (const volts of lines) {
            const y = graph.toDomYCoord(volts);
            canvas.beginPath();
            canvas.moveTo(area.x, y);
            canvas.lineTo(area.x + area.w, y);
            canvas.stroke();
          }
          canvas.restore();
        },
      });
    })
    .catch(() => {});
}

document.addEventListener("DOMContentLoaded", () => {
  document.querySelectorAll("figure.chart[data-records]").forEach(zidaveChart);
});
